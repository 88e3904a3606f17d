#include "platform/physics/BoxCollider.h"

#include "platform/core/FieldVisitor.h"
#include "platform/physics/BulletConvert.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <cmath>

namespace Platform {

namespace {
// Bullet keeps a collision margin inside boxes; a degenerate box still needs a little thickness.
constexpr float MinHalfExtent = 0.005f;

Vector3 HalfExtents(const Vector3& size, const Vector3& scale) {
    const Vector3 half = glm::abs(size * scale) * 0.5f;
    return glm::max(half, Vector3(MinHalfExtent));
}
} // namespace

void BoxCollider::SetSize(const Vector3& size) {
    _size = size;
    ShapeChanged();
}

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("_size", _size);
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) const {
    const Vector3 half = HalfExtents(_size, scale);
    auto shape = std::make_unique<btBoxShape>(ToBullet(half));
    // Keep the margin inside small boxes so that they do not grow rounded and fat.
    const float smallest = std::min(half.x, std::min(half.y, half.z));
    shape->setMargin(std::min(0.04f, smallest * 0.5f));
    return shape;
}

float BoxCollider::Volume(const Vector3& scale) const {
    const Vector3 half = HalfExtents(_size, scale);
    return 8.0f * half.x * half.y * half.z;
}

} // namespace Platform
