#pragma once

#include "UnSec/SequenceAction.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace UnSec {

// Copies a template object under a parent, optionally placed where another object stands: UI
// rectangles take its anchored position, anything else its world position. Ends at once.
class CreateFromTemplate final : public SequenceAction {
public:
    static constexpr SequenceActionInfoAttribute SequenceActionInfo{"Create From Template",
                                                                    "Create From Template"};

    void Fields(Platform::FieldVisitor& v) override;
    Platform::Routine Run() override;
    std::string ListDescription() const override;

private:
    // Parent of the copy; without one the copy becomes a root of the scene.
    Platform::Ref<Platform::Transform> _target;
    Platform::Ref<Platform::Component> _template;
    Platform::Ref<Platform::Transform> _positionSource;
};

} // namespace UnSec
