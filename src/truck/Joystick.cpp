/*
 * Steers by absolute position: Press records the lane target at touch-down, Drag adds the finger's
 * travel to it, and Update draws the knob from the controller's lane.
 */
#include "truck/Joystick.h"

#include "platform/ui/RectTransform.h"
#include "truck/TruckController.h"

namespace Quorvane {

void Joystick::Press(float x) {
    // _startPos must be set before JoystickBase::Press, which ends by calling Drag, and Drag reads
    // it.
    if (const TruckController* controller = Controller()) {
        _startPos = controller->RoadLane();
    }
    JoystickBase::Press(x);
}

void Joystick::Drag(float x) {
    Touched();
    TruckController* controller = Controller();
    if (controller == nullptr || Width() <= 0.0f) {
        return;
    }
    // A full Width() of travel spans 2 lane units: at 400 pixels wide, 100 pixels right of _startX
    // adds 0.5.
    controller->SetPositionOnRoad((x - _startX) * 2.0f / Width() + _startPos);
}

void Joystick::Update() {
    JoystickBase::Update();
    const TruckController* controller = Controller();
    if (Truck() == nullptr || controller == nullptr || FitTrack() == nullptr) {
        return;
    }
    // The knob's centre runs from the track's inner left edge (-1) to its right edge (+1).
    Stick()->SetAnchoredPosition(Platform::Vector2(Width() * (controller->RoadLane() + 1.0f) * 0.5f, 0.0f));
}

} // namespace Quorvane
