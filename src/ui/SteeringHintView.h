#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/input/InputDevice.h"

#include <optional>
#include <string>

namespace Platform {
class GameObject;
class Text;
} // namespace Platform

namespace Quorvane {

// The tutorial's steering hint follows the device the player used last: "Drag to steer" with the
// swiping hand for a pointer, the arrow keys for a keyboard, the stick for a gamepad.
class SteeringHintView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    const std::string& TextFor(Platform::InputDevice::Kind kind) const;

protected:
    void Update() override;

private:
    Platform::Ref<Platform::Text> _text;
    // Shown only for a pointer: a hand that swipes.
    Platform::Ref<Platform::GameObject> _hand;
    std::string _pointerText = "Drag to steer";
    std::string _keysText = "\u2190 \u2192 to steer";
    std::string _padText = "Left stick to steer";
    std::optional<Platform::InputDevice::Kind> _shown;
};

} // namespace Quorvane
