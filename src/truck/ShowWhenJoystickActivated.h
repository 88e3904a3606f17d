#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Quorvane {

// Shows its object exactly while one of the chosen kinds of joystick is enabled.
class ShowWhenJoystickActivated final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    void SetObject(Platform::GameObject* object) { _object = object; }
    void SetJoysticks(bool joystick1, bool joystick2) {
        _joystick1 = joystick1;
        _joystick2 = joystick2;
    }

protected:
    void Update() override;

private:
    Platform::Ref<Platform::GameObject> _object;
    bool _joystick1 = false;
    bool _joystick2 = false;
};

} // namespace Quorvane
