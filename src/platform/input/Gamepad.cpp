/*
 * Folds pad reports into static state that the game polls. Held buttons and axes change as soon as
 * a report arrives, while the went-down and went-away marks last until NewFrame, which therefore
 * has to run before the new frame's reports. Accepted reports are also told to InputObserver, and
 * fresh use makes the gamepad the last device in InputDevice.
 */
#include "platform/input/Gamepad.h"

#include "platform/core/SessionState.h"
#include "platform/input/InputDevice.h"
#include "platform/input/InputObserver.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
[[maybe_unused]] const bool g_sessionReset = SessionState::Register("Gamepad", &Gamepad::Reset);

// A stick resting near its centre is not the player reaching for the pad.
constexpr float TouchedAxis = 0.5f;
} // namespace

void Gamepad::SetConnected(int pads) {
    InputObserver::Tell(InputObserver::Report::PadConnected, pads, Vector2(0.0f));
    const bool had = _connected > 0;
    _connected = std::max(pads, 0);
    // Only the step from some pads to none counts: 2 to 1 releases nothing, and 0 to 0 is not a
    // loss.
    if (had && _connected == 0) {
        _wentAway = true;
        _held = {};
        _axes = {};
    }
}

void Gamepad::ButtonDown(Button button) {
    if (_connected == 0 || button == Button::Count) {
        return;
    }
    InputObserver::Tell(InputObserver::Report::PadButton, static_cast<int>(button), Vector2(1.0f, 0.0f));
    // A repeated down while the button is held is no new press.
    if (!_held[Index(button)]) {
        _down[Index(button)] = true;
        InputDevice::Used(InputDevice::Kind::Gamepad);
    }
    _held[Index(button)] = true;
}

void Gamepad::ButtonUp(Button button) {
    if (button == Button::Count) {
        return;
    }
    InputObserver::Tell(InputObserver::Report::PadButton, static_cast<int>(button), Vector2(0.0f));
    _held[Index(button)] = false;
}

void Gamepad::SetAxis(Axis axis, float value) {
    if (_connected == 0 || axis == Axis::Count) {
        return;
    }
    const bool trigger = axis == Axis::TriggerLeft || axis == Axis::TriggerRight;
    const float clamped = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    InputObserver::Tell(InputObserver::Report::PadAxis, static_cast<int>(axis), Vector2(clamped, 0.0f));
    // Only crossing the threshold counts as use: 0.2 to 0.6 does, 0.6 to 0.9 does not.
    if (std::fabs(clamped) >= TouchedAxis && std::fabs(_axes[Index(axis)]) < TouchedAxis) {
        InputDevice::Used(InputDevice::Kind::Gamepad);
    }
    _axes[Index(axis)] = clamped;
}

void Gamepad::NewFrame() {
    _down = {};
    _wentAway = false;
}

void Gamepad::Reset() {
    _connected = 0;
    _wentAway = false;
    _held = {};
    _down = {};
    _axes = {};
}

} // namespace Platform
