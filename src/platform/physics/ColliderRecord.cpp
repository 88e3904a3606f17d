/*
 * Defines what needs Bullet's full types: the record's owning pointers can be destroyed only where
 * the shape and object classes are complete.
 */
#include "platform/physics/ColliderRecord.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace Platform {

ColliderRecord::ColliderRecord() = default;
ColliderRecord::~ColliderRecord() = default;
ColliderRecord::ColliderRecord(ColliderRecord&&) noexcept = default;
ColliderRecord& ColliderRecord::operator=(ColliderRecord&&) noexcept = default;

void ColliderRecord::Reset() {
    *this = ColliderRecord();
}

// Bullet sets the broadphase handle on adding an object and clears it on removal.
bool ColliderRecord::HasObjectInBullet() const {
    return object && object->getBroadphaseHandle() != nullptr;
}

} // namespace Platform
