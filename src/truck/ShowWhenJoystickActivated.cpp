/*
 * Polls the shared flags of the two joystick kinds each frame and switches the target object to
 * match.
 */
#include "truck/ShowWhenJoystickActivated.h"

#include "platform/core/FieldVisitor.h"
#include "truck/Joystick.h"
#include "truck/Joystick2.h"

namespace Quorvane {

void ShowWhenJoystickActivated::Fields(Platform::FieldVisitor& v) {
    v("_object", _object);
    v("_joystick1", _joystick1);
    v("_joystick2", _joystick2);
}

void ShowWhenJoystickActivated::Update() {
    Platform::GameObject* object = _object.Get();
    if (object == nullptr) {
        return;
    }
    const bool show = (_joystick1 && Joystick::Activated()) || (_joystick2 && Joystick2::Activated());
    // SetActive is called only when the state differs, so a frame without a change leaves the
    // object alone.
    if (object->ActiveSelf() != show) {
        object->SetActive(show);
    }
}

} // namespace Quorvane
