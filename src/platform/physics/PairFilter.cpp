/*
 * Decides which broadphase pairs go on to contact testing. Both group and mask tests must pass
 * first; then Describe reduces each proxy to its rigid body, trigger flag and whether it is
 * dynamic, and the rules are tried in order.
 */
#include "platform/physics/PairFilter.h"

#include "platform/physics/BodyRecord.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace Platform {

namespace {

struct Side {
    const Rigidbody* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
    bool known = false;
};

Side Describe(const btBroadphaseProxy* proxy) {
    Side side;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (const Rigidbody* body = PhysicsWorld::BodyOf(object)) {
        side.body = body;
        side.dynamic = !body->IsKinematic();
        side.known = true;
    } else if (const ColliderRecord* collider = PhysicsWorld::ColliderRecordOf(object, -1)) {
        // A collider object with no body record counts as static; one with a record takes that
        // body as its own, so it is not paired with it.
        side.body = collider->body != nullptr ? collider->body->owner : nullptr;
        side.trigger = collider->owner->IsTrigger();
        side.known = true;
    }
    return side;
}

} // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) {
        return false;
    }
    const Side a = Describe(proxy0);
    const Side b = Describe(proxy1);
    if (!a.known || !b.known) {
        return true; // not ours: let Bullet decide
    }
    if (a.body != nullptr && a.body == b.body) {
        return false;
    }
    if (a.body == nullptr && b.body == nullptr) {
        return false;
    }
    if (a.trigger || b.trigger) {
        return true;
    }
    // Solid pairs need a side that can be pushed: kinematic against kinematic or static is
    // dropped, though a trigger in such a pair was accepted above.
    return a.dynamic || b.dynamic;
}

} // namespace Platform
