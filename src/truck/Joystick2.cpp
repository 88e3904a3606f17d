/*
 * Steers relative to the truck: Drag and Release only change the smoothed offset, and Update turns
 * it into a lane target and draws the track at the anchor.
 */
#include "truck/Joystick2.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "truck/TruckController.h"
#include "truck/TruckView.h"

#include <cmath>

namespace Quorvane {

void Joystick2::Fields(Platform::FieldVisitor& v) {
    JoystickBase::Fields(v);
    v("_returnSpeed", _returnSpeed);
    v("_sensitivity", _sensitivity);
}

void Joystick2::Drag(float x) {
    Touched();
    const float offset = x - _startX;
    _offset.Force(offset);
    // With Width() 150, sensitivity 1 and the anchor at 100, a finger at 300 has offset 200; it is
    // cut to 150 and the anchor moves to 150.
    if (std::fabs(offset) > Width()) {
        // The anchor is dragged along, keeping the finger at the limit from it.
        const float limited = std::copysign(Width() * _sensitivity, offset);
        _offset.Force(limited);
        _startX += offset - limited;
    }
}

void Joystick2::Release() {
    // Only the target changes here, so the offset eases to 0 over later Updates.
    _offset.SetTarget(0.0f);
    JoystickBase::Release();
}

void Joystick2::Update() {
    JoystickBase::Update();
    _offset.SetSpeed(_returnSpeed);
    _offset.Update(Platform::Time::DeltaTime());

    const TruckView* truck = Truck();
    TruckController* controller = Controller();
    if (truck != nullptr && controller != nullptr && Width() > 0.0f) {
        // Runs with or without a finger down: an offset of 75 at width 150 aims 0.5 beside the
        // real lane.
        controller->SetPositionOnRoad(_offset.Value() / Width() + truck->RealRoadLane());
    }

    Platform::RectTransform* body = FitTrack();
    if (body == nullptr) {
        return;
    }
    body->SetAnchoredPosition(Platform::Vector2(_startX, body->AnchoredPosition().y));
    Stick()->SetAnchoredPosition(Platform::Vector2(_offset.Value(), 0.0f));
}

} // namespace Quorvane
