/*
 * Ties a collider component to the physics world through one handle, `_record`. World and Record
 * look that handle up on every call and give null outside a world, so most methods do nothing
 * there. Enabling joins the current world, while disabling or destroying leaves the one the
 * collider is in. A changed dimension only rebuilds the shape; a changed trigger flag makes the
 * collider leave and join again.
 */
#include "platform/physics/Collider.h"

#include "platform/core/FieldVisitor.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace Platform {

Collider::Collider() = default;

Collider::~Collider() {
    if (PhysicsWorld* world = World()) {
        world->Registration().RemoveCollider(*this);
    }
}

PhysicsWorld* Collider::World() const {
    return PhysicsWorld::Find(_record.world);
}

ColliderRecord* Collider::Record() const {
    return PhysicsWorld::FindCollider(_record);
}

Rigidbody* Collider::AttachedRigidbody() const {
    const ColliderRecord* record = Record();
    return record != nullptr && record->body != nullptr ? record->body->owner : nullptr;
}

// A trigger has an object of its own while a solid collider may be a compound child, so the record
// is made anew. Joining gives a new serial, so ContactEvents sees later touches as new pairs.
void Collider::SetTrigger(bool trigger) {
    if (trigger == _isTrigger) {
        return;
    }
    PhysicsWorld* world = World();
    if (world != nullptr) {
        world->Registration().RemoveCollider(*this);
    }
    _isTrigger = trigger;
    if (world != nullptr) {
        world->Registration().AddCollider(*this);
    }
}

void Collider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (PhysicsWorld* world = World()) {
        world->Registration().RebuildCollider(*this);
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
    // The second test keeps a collider that is already in a world from joining twice.
    if (world != nullptr && World() == nullptr) {
        world->Registration().AddCollider(*this);
    }
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = World()) {
        world->Registration().RemoveCollider(*this);
    }
}

void Collider::OnDestroy() {
    OnDisable();
}

// Any field may have changed, the trigger flag included, so rebuilding the shape alone would not
// be enough.
void Collider::OnValidate() {
    if (PhysicsWorld* world = World()) {
        world->Registration().RemoveCollider(*this);
        world->Registration().AddCollider(*this);
    }
}

void Collider::BuildShape(ColliderRecord& record, const Vector3& scale) const {
    // Assigning frees the previous shape, so nothing in Bullet may still use it. The result may be
    // null.
    record.shape = CreateShape(scale);
    record.shapeScale = scale;
    record.shapeDirty = false;
}

} // namespace Platform
