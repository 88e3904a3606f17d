/*
 * Builds a Bullet sphere and its volume from one scaled radius, so that shape and volume agree.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/FieldVisitor.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <algorithm>
#include <cmath>

namespace Platform {

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("_radius", _radius);
}

float SphereCollider::ScaledRadius(const Vector3& scale) const {
    const Vector3 s = glm::abs(scale);
    // The largest axis wins and signs are dropped: radius 0.5 at scale (1, -3, 2) gives 1.5. The
    // floor keeps a zero radius or scale from making an empty shape.
    return std::max(0.005f, std::abs(_radius) * std::max(s.x, std::max(s.y, s.z)));
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) const {
    return std::make_unique<btSphereShape>(ScaledRadius(scale));
}

float SphereCollider::Volume(const Vector3& scale) const {
    const float r = ScaledRadius(scale);
    return 4.0f / 3.0f * Math::Pi * r * r * r;
}

} // namespace Platform
