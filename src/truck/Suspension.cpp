/*
 * Poses one object between two others in the late update, with turning, centring and stretching
 * each under its own switch.
 */
#include "truck/Suspension.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"

namespace Quorvane {

void Suspension::Fields(Platform::FieldVisitor& v) {
    v("_source", _source);
    v("_target", _target);
    v("_xyScale", _xyScale);
    v("_rotate", _rotate);
    v("_moveToCenter", _moveToCenter);
    v("_scale", _scale);
}

void Suspension::LateUpdate() {
    const Platform::Transform* source = _source.Get();
    const Platform::Transform* target = _target.Get();
    if (source == nullptr || target == nullptr) {
        return;
    }
    // Both ends are copied before anything moves, so all three steps use the same points even if
    // an end hangs below this object.
    const Platform::Vector3 from = source->Position();
    const Platform::Vector3 to = target->Position();
    Platform::Transform& transform = GetTransform();
    if (_rotate) {
        transform.SetRotation(Platform::Math::LookRotation(to - from, Platform::Math::Up));
    }
    if (_moveToCenter) {
        transform.SetPosition((from + to) * 0.5f);
    }
    if (_scale) {
        // Ends 3 apart with _xyScale 0.2 give (0.2, 0.2, 3), which spans the gap for a model one
        // unit long in z.
        transform.SetLocalScale(Platform::Vector3(_xyScale, _xyScale, Platform::Math::Distance(from, to)));
    }
}

} // namespace Quorvane
