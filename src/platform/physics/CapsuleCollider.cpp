/*
 * Turns a capsule's radius, height and axis into a Bullet shape and a volume, both sized by
 * Dimensions so that they agree at any scale; a setter stores its value and has the shape rebuilt
 * through ShapeChanged.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/FieldVisitor.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <algorithm>
#include <cmath>

namespace Platform {

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    _direction = direction;
    ShapeChanged();
}

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("_radius", _radius);
    v("_height", _height);
    v("_direction", _direction);
}

// A Bullet capsule is round, so the larger of the two cross scales sets the radius. With radius
// 0.5, height 2, direction Y and scale (1, 2, 3), the radius becomes 0.5·3 = 1.5 and the cylinder
// 2·2 - 2·1.5 = 1.
void CapsuleCollider::Dimensions(const Vector3& scale, float& radius, float& cylinder) const {
    const Vector3 s = glm::abs(scale);
    float along = s.y;
    float across = std::max(s.x, s.z);
    if (_direction == CapsuleDirection::X) {
        along = s.x;
        across = std::max(s.y, s.z);
    } else if (_direction == CapsuleDirection::Z) {
        along = s.z;
        across = std::max(s.x, s.y);
    }
    radius = std::max(0.005f, std::abs(_radius) * across);
    // Bullet wants the length without the round ends. A height below the diameter gives 0, which
    // leaves a sphere.
    cylinder = std::max(0.0f, std::abs(_height) * along - 2.0f * radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale) const {
    float radius = 0;
    float cylinder = 0;
    Dimensions(scale, radius, cylinder);
    switch (_direction) {
    case CapsuleDirection::X:
        return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case CapsuleDirection::Z:
        return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    case CapsuleDirection::Y:
        break;
    }
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

float CapsuleCollider::Volume(const Vector3& scale) const {
    float radius = 0;
    float cylinder = 0;
    Dimensions(scale, radius, cylinder);
    // Cylinder πr²·h plus sphere 4/3·πr³, with πr² taken out.
    return Math::Pi * radius * radius * (cylinder + 4.0f / 3.0f * radius);
}

} // namespace Platform
