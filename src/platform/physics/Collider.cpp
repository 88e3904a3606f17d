#include "platform/physics/Collider.h"

#include "platform/core/FieldVisitor.h"
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace Platform {

Collider::Collider() = default;

Collider::~Collider() {
    if (_world != nullptr) {
        _world->RemoveCollider(*this);
    }
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == _isTrigger) {
        return;
    }
    PhysicsWorld* world = _world;
    if (world != nullptr) {
        world->RemoveCollider(*this);
    }
    _isTrigger = trigger;
    if (world != nullptr) {
        world->AddCollider(*this);
    }
}

void Collider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (_world != nullptr) {
        _world->RebuildCollider(*this);
    }
}

void Collider::CenterField(FieldVisitor& v) {
    v("_center", _center);
}

void Collider::Fields(FieldVisitor& v) {
    v("_isTrigger", _isTrigger);
    v("_center", _center);
}

void Collider::OnEnable() {
    PhysicsWorld* world = PhysicsWorld::CurrentOrNull();
    if (world != nullptr && _world == nullptr) {
        world->AddCollider(*this);
    }
}

void Collider::OnDisable() {
    if (_world != nullptr) {
        _world->RemoveCollider(*this);
    }
}

void Collider::OnDestroy() {
    OnDisable();
}

void Collider::OnValidate() {
    if (PhysicsWorld* world = _world) {
        world->RemoveCollider(*this);
        world->AddCollider(*this);
    }
}

bool Collider::BuildShape(const Vector3& scale) {
    _shape = CreateShape(scale);
    _shapeScale = scale;
    _shapeDirty = false;
    return _shape != nullptr;
}

} // namespace Platform
