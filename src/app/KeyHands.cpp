/*
 * Runs AutoSteer with its pointer events captured in `_finger`, then turns the finger's sideways
 * distance from its press point into one held arrow key. The press point and last position outlive
 * the frame, since a drag spans many.
 */
#include "app/KeyHands.h"

namespace Quorvane {

KeyHands::KeyHands(Services::RoadPathService& road, float roadWidth) : _steer(road, roadWidth) {
    _finger.reserve(8);
}

void KeyHands::Frame(const TruckView* truck) {
    _finger.clear();
    Platform::Input::CapturePointer(&_finger);
    _steer.Frame(truck);
    Platform::Input::CapturePointer(nullptr);
    for (const Platform::PointerEvent& event : _finger) {
        if (event.phase == Platform::PointerPhase::Down) {
            _down = true;
            _pressX = event.position.x;
        } else if (event.phase == Platform::PointerPhase::Up) {
            _down = false;
        }
        _x = event.position.x;
    }
    // Pressed at 200 and now at 230, the offset is 30 / 150 = 0.2, past the 0.12 dead band, so
    // Right is held. A lifted finger counts as 0.
    const float offset = _down ? (_x - _pressX) / FingerTravel : 0.0f;
    if (offset > DeadBand) {
        Hold(Platform::Keyboard::Key::Right);
    } else if (offset < -DeadBand) {
        Hold(Platform::Keyboard::Key::Left);
    } else {
        Hold(std::nullopt);
    }
}

void KeyHands::Release() {
    Platform::Input::CapturePointer(&_finger);
    _steer.Release();
    Platform::Input::CapturePointer(nullptr);
    _down = false;
    Hold(std::nullopt);
}

void KeyHands::Hold(std::optional<Platform::Keyboard::Key> key) {
    if (key == _held) {
        return;
    }
    // The old key goes up before the new one goes down, so Left and Right are not held together.
    if (_held) {
        Platform::Keyboard::KeyUp(*_held);
    }
    if (key) {
        Platform::Keyboard::KeyDown(*key);
    }
    _held = key;
}

} // namespace Quorvane
