#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Platform {
class Toggle;
}

namespace Quorvane {

// A toggle that shows whether an object is switched on, within a frame, whoever switched it.
class SyncToggleWithGO final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;

private:
    Platform::Ref<Platform::GameObject> _target;
    Platform::Ref<Platform::Toggle> _toggle;
};

} // namespace Quorvane
