#include "platform/physics/ColliderRecord.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace Platform {

ColliderRecord::ColliderRecord() = default;
ColliderRecord::~ColliderRecord() = default;

bool ColliderRecord::HasObjectInBullet() const {
    return object && object->getBroadphaseHandle() != nullptr;
}

} // namespace Platform
