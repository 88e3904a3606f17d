/*
 * Polls keyboard and gamepad afresh on each call and keeps no state. JoystickBase turns to the
 * stick only when the digital direction is 0.
 */
#include "truck/PlayerControls.h"

#include "platform/input/Gamepad.h"
#include "platform/input/Keyboard.h"

#include <cmath>

namespace Quorvane {

namespace {
using Key = Platform::Keyboard::Key;
using Pad = Platform::Gamepad;

bool Held(Key key) {
    // The presence test comes first, so IsHeld is not asked when there is no keyboard.
    return Platform::Keyboard::IsPresent() && Platform::Keyboard::IsHeld(key);
}
} // namespace

float PlayerControls::SteerDirection() {
    const bool left = Held(Key::Left) || Held(Key::A) || Pad::IsHeld(Pad::Button::DpadLeft);
    const bool right = Held(Key::Right) || Held(Key::D) || Pad::IsHeld(Pad::Button::DpadRight);
    return (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
}

float PlayerControls::SteerStick() {
    const float x = Pad::Value(Pad::Axis::LeftX);
    const float magnitude = std::fabs(x);
    // Past the dead zone the remainder is rescaled: with a zone of 0.2, a push of 0.6 gives 0.4 /
    // 0.8 = 0.5, and copysign restores the side.
    if (magnitude <= StickDeadZone) {
        return 0.0f;
    }
    // From the dead zone's edge, so a stick just past it steers just a little.
    return std::copysign((magnitude - StickDeadZone) / (1.0f - StickDeadZone), x);
}

bool PlayerControls::BrakeHeld() {
    return Held(Key::Space) || Held(Key::S) || Held(Key::Down) || Pad::IsHeld(Pad::Button::B) ||
           Pad::Value(Pad::Axis::TriggerLeft) > TriggerPressed ||
           Pad::Value(Pad::Axis::TriggerRight) > TriggerPressed;
}

} // namespace Quorvane
