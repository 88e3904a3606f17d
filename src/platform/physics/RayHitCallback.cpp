/*
 * Filters what Bullet's ray test meets and keeps the nearest accepted hit. Bullet asks
 * needsCollision per object before the shape test, then calls addSingleResult for each hit, where
 * the exact collider is checked again. Reset must come before each cast, since the hit state
 * carries over.
 */
#include "platform/physics/RayHitCallback.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace Platform {

namespace {
// Layer 3 tests bit 8, so a mask of 9 (bits 1 and 8) accepts it. The layer must lie in 0 to 31 for
// the shift to be valid.
bool InMask(const Collider& collider, std::uint32_t mask) {
    const int layer = collider.GetGameObject().Layer();
    return (mask & (1u << static_cast<unsigned>(layer))) != 0;
}
} // namespace

void RayHitCallback::Reset(const btVector3& from, const btVector3& to, std::uint32_t layerMask,
                           const btCollisionObject* ignore, bool hitTriggers) {
    // A fraction of 1 is the ray's end, so any hit along it can be nearer.
    m_closestHitFraction = 1;
    m_collisionObject = nullptr;
    m_flags = 0;
    _from = from;
    _to = to;
    _layerMask = layerMask;
    _ignore = ignore;
    _hitTriggers = hitTriggers;
    _collider = nullptr;
}

bool RayHitCallback::needsCollision(btBroadphaseProxy* proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == _ignore) {
        return false;
    }
    if (object->getUserIndex() == BulletWorld::BodyObject) {
        // Its colliders are checked one by one as they are hit; a body with none the ray could
        // take (a crowd member on a layer outside the mask) is not worth its shape test.
        const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
        // One acceptable collider is enough to let the whole body through; null slots are skipped.
        return body->owner != nullptr &&
               std::ranges::any_of(body->solids, [this](const ColliderRecord* solid) {
                   return solid != nullptr && solid->owner != nullptr && Takes(*solid->owner);
               });
    }
    const Collider* collider = PhysicsWorld::ColliderOf(object, -1);
    return collider != nullptr && Takes(*collider);
}

bool RayHitCallback::Takes(const Collider& collider) const {
    return (_hitTriggers || !collider.IsTrigger()) && InMask(collider, _layerMask);
}

btScalar RayHitCallback::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
    // For a compound Bullet puts the child's index in m_triangleIndex. For a mesh it is a
    // triangle, which the lookup ignores on single-collider objects.
    const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = PhysicsWorld::ColliderOf(result.m_collisionObject, child);
    if (collider == nullptr || !Takes(*collider)) {
        // Returning the unchanged fraction lets the ray go on to colliders behind this one.
        return m_closestHitFraction;
    }
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    _collider = collider;
    _normal = normalInWorldSpace
                  ? result.m_hitNormalLocal
                  : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    _normal.safeNormalize();
    // From height 10 to height 0, a fraction of 0.25 gives a point at 7.5.
    _point.setInterpolate3(_from, _to, result.m_hitFraction);
    return result.m_hitFraction;
}

} // namespace Platform
