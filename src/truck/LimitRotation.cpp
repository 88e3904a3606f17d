/*
 * Measures the body's tilt and yaw each physics step and turns it back when either passes the
 * limit.
 */
#include "truck/LimitRotation.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "truck/SiblingRigidbody.h"

namespace Quorvane {

using Platform::Math::Angle;

void LimitRotation::Fields(Platform::FieldVisitor& v) {
    v("_limitAngle", _limitAngle);
}

void LimitRotation::Awake() {
    _rigidbody = SiblingRigidbody::Find(*this);
}

void LimitRotation::FixedUpdate() {
    Platform::Rigidbody* body = _rigidbody.Get();
    if (body == nullptr) {
        return;
    }
    const Platform::Transform& transform = GetTransform();
    const Platform::Quaternion current = transform.Rotation();
    // Normalised linear interpolation toward upright by the share of the angle that is too much.
    const auto limit = [&](float angle) {
        // With a limit of 30 and an angle of 40 the share is 10 / 40 = 0.25. For a limit of 0 or
        // more, the test also keeps an angle of 0 out of the division.
        if (angle > _limitAngle) {
            body->MoveRotation(
                Platform::Math::Lerp(current, Platform::Math::Identity(), (angle - _limitAngle) / angle));
        }
    };
    limit(Angle(transform.Up(), Platform::Math::Up));
    // Both calls start from the same current rotation, so the second MoveRotation replaces the
    // first and does not add to it.
    limit(Angle(transform.Forward(), Platform::Math::Forward));
}

} // namespace Quorvane
