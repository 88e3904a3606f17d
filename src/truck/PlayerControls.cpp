#include "truck/PlayerControls.h"

#include "platform/input/Keyboard.h"

namespace Quorvane {

namespace {
using Key = Platform::Keyboard::Key;

bool Held(Key key) {
    return Platform::Keyboard::IsHeld(key);
}
} // namespace

float PlayerControls::SteerDirection() {
    if (!Platform::Keyboard::IsPresent()) {
        return 0.0f;
    }
    const float left = Held(Key::Left) || Held(Key::A) ? 1.0f : 0.0f;
    const float right = Held(Key::Right) || Held(Key::D) ? 1.0f : 0.0f;
    return right - left;
}

bool PlayerControls::BrakeHeld() {
    return Platform::Keyboard::IsPresent() && (Held(Key::Space) || Held(Key::S) || Held(Key::Down));
}

} // namespace Quorvane
