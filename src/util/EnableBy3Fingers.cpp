/*
 * Times an unbroken three-finger touch across frames and switches the listed objects on, never
 * off.
 */
#include "util/EnableBy3Fingers.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace Quorvane {

void EnableBy3Fingers::Fields(Platform::FieldVisitor& v) {
    v("_touchDuration", _touchDuration);
    v("_objects", _objects);
}

void EnableBy3Fingers::Update() {
    // A fourth finger or a lifted one ends the hold, and the next one is timed from zero.
    if (Platform::Input::TouchCount() != 3) {
        _touching = false;
        return;
    }
    const float now = Platform::Time::RealtimeSinceStartup();
    if (!_touching) {
        _touching = true;
        _touchBegin = now;
        return;
    }
    // With a duration of 3 and a start at 10.0, this holds from the first frame at 13.0 or later
    // and repeats every frame until the touch ends.
    if (now - _touchBegin >= _touchDuration) {
        for (const Platform::Ref<Platform::GameObject>& object : _objects) {
            if (object) {
                object->SetActive(true);
            }
        }
    }
}

} // namespace Quorvane
