#pragma once

#include "platform/core/Behaviour.h"

namespace Platform {

// The common ground of the controls: a designer switch that makes a control inert, and the test
// every input path asks before acting (switched on, active and enabled, and left interactable by
// the canvas groups above it).
class Selectable : public Behaviour {
public:
    ~Selectable() override;

    void Fields(FieldVisitor& v) override;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool IsInteractable() const;

private:
    bool _interactable = true;
};

} // namespace Platform
