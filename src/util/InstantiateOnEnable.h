#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Quorvane {

// Spawns a copy of a template where this object stands each time it is enabled, and can switch
// itself off afterwards so that it spawns once.
class InstantiateOnEnable final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    void SetTemplate(Platform::GameObject* original) { _template = original; }
    void SetAutoDisable(bool autoDisable) { _autoDisable = autoDisable; }

protected:
    void OnEnable() override;

private:
    Platform::Ref<Platform::GameObject> _template;
    bool _autoDisable = false;
};

} // namespace Quorvane
