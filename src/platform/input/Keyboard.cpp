/*
 * Keeps two flags per key: a press sets both, a release clears only the held one, and NewFrame
 * clears the other, so a tap that starts and ends within one frame still shows in WentDown.
 */
#include "platform/input/Keyboard.h"

#include "platform/core/SessionState.h"
#include "platform/input/InputDevice.h"
#include "platform/input/InputObserver.h"

namespace Platform {

namespace {
// The window says again that it has a keyboard once its session has started.
[[maybe_unused]] const bool g_sessionReset = SessionState::Register("Keyboard", &Keyboard::Reset);
} // namespace

void Keyboard::SetPresent(bool present) {
    _present = present;
    if (!present) {
        _held = {};
        _down = {};
    }
}

void Keyboard::KeyDown(Key key) {
    if (!_present || key == Key::Count) {
        return;
    }
    InputObserver::Tell(InputObserver::Report::KeyDown, static_cast<int>(key), Vector2(0.0f));
    // An auto-repeat finds the key already held: the observer hears it, but it is no new press and
    // does not change the last used device.
    if (!_held[Index(key)]) {
        _down[Index(key)] = true;
        InputDevice::Used(InputDevice::Kind::Keyboard);
    }
    _held[Index(key)] = true;
}

void Keyboard::KeyUp(Key key) {
    if (key != Key::Count) {
        InputObserver::Tell(InputObserver::Report::KeyUp, static_cast<int>(key), Vector2(0.0f));
        _held[Index(key)] = false;
    }
}

void Keyboard::Reset() {
    SetPresent(false);
}

} // namespace Platform
