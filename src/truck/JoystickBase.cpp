/*
 * Turns a touch or held steering keys into the same Press, Drag and Release calls, which the
 * derived controls override to set the truck's lane target. _finger records who owns the control:
 * a pointer takes it at once, and Update drives it from the keys only while no pointer is down.
 * Release hides the track and puts the target back on the truck's real lane.
 */
#include "truck/JoystickBase.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/di/Injector.h"
#include "platform/input/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "truck/PlayerControls.h"
#include "truck/TruckController.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

namespace Quorvane {

void JoystickBase::Fields(Platform::FieldVisitor& v) {
    v("_body", _body);
    v("_stick", _stick);
    v("_canvasGroup", _canvasGroup);
    v("_width", _width);
}

void JoystickBase::Inject(Platform::Injector& in) {
    in(_truckService);
}

void JoystickBase::Awake() {
    // Only reports; the derived controls test Width() themselves before dividing by it.
    if (_width <= 0.0f) {
        Platform::Log::ErrorFormat("{} on '{}': _width must be greater than 0 (is {}); it does not steer",
                                   _kind, Name(), _width);
    }
}

void JoystickBase::OnEnable() {
    // The reference leads to the derived class's static flag, which ShowWhenJoystickActivated
    // polls.
    _activated = true;
}

void JoystickBase::OnDisable() {
    _activated = false;
}

void JoystickBase::OnPointerDown(const Platform::PointerEventData& eventData) {
    // The keys' hold is closed with its own Release before the pointer's Press, so the two do not
    // overlap for a derived control.
    if (_finger == Finger::Keys) {
        Release();
    }
    _finger = Finger::Pointer;
    _keys.Reset();
    Press(eventData.position.x);
}

void JoystickBase::OnDrag(const Platform::PointerEventData& eventData) {
    // Drags that arrive while no pointer press is recorded are dropped.
    if (_finger == Finger::Pointer) {
        Drag(eventData.position.x);
    }
}

void JoystickBase::OnPointerUp(const Platform::PointerEventData&) {
    if (_finger == Finger::Pointer) {
        _finger = Finger::None;
        Release();
    }
}

void JoystickBase::Update() {
    if (_finger == Finger::Pointer) {
        return;
    }
    // Held keys or d-pad ramp; a stick, when no key is held, steers as far as it is pushed.
    const float direction = PlayerControls::SteerDirection();
    const float stick = PlayerControls::SteerStick();
    // Both directions held also read as 0, so a stick can steer then. With the stick centred too,
    // Advance gets 0 and resets, which makes Held() false below.
    if (direction == 0.0f && stick != 0.0f) {
        _keys.Follow(stick);
    } else {
        _keys.Advance(direction, Platform::Time::DeltaTime());
    }
    if (!_keys.Held()) {
        if (_finger == Finger::Keys) {
            _finger = Finger::None;
            Release();
        }
        return;
    }
    // Press runs only on the first frame of a hold, making mid-screen the origin that later drags
    // are measured from.
    if (_finger == Finger::None) {
        // Where a thumb would rest: the middle of the screen.
        _finger = Finger::Keys;
        _keysX = Platform::Screen::Size().x * 0.5f;
        Press(_keysX);
    }
    // On a 1080-pixel-wide screen with _width 400, a value of 0.5 drags to 540 + 200 = 740.
    Drag(_keysX + _keys.Value() * _width);
}

void JoystickBase::Press(float x) {
    SetShown(true);
    _startX = x;
    // _startX has to be set first, since the derived Drag measures from it; the first offset is
    // therefore 0.
    Drag(x);
}

void JoystickBase::Release() {
    SetShown(false);
    const TruckView* truck = Truck();
    TruckController* controller = Controller();
    if (truck != nullptr && controller != nullptr) {
        controller->SetPositionOnRoad(truck->RealRoadLane());
    }
}

TruckController* JoystickBase::Controller() const {
    return _truckService != nullptr ? _truckService->Controller() : nullptr;
}

const TruckView* JoystickBase::Truck() const {
    return _truckService != nullptr ? _truckService->Truck() : nullptr;
}

Platform::RectTransform* JoystickBase::FitTrack() const {
    Platform::RectTransform* body = _body.Get();
    const Platform::RectTransform* stick = _stick.Get();
    if (body == nullptr || stick == nullptr) {
        return nullptr;
    }
    // A _width of 400 with an 80-pixel knob gives a 480-pixel track. A non-null result also tells
    // the caller that Stick() can be used.
    body->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Horizontal, _width + stick->Size().x);
    return body;
}

Platform::RectTransform* JoystickBase::Stick() const {
    return _stick.Get();
}

void JoystickBase::SetShown(bool shown) const {
    if (Platform::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(shown ? 1.0f : 0.0f);
    }
}

} // namespace Quorvane
