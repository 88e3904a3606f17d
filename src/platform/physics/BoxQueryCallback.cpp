/*
 * Gathers colliders near a box during a walk of Bullet's broadphase. Reset sets the question and
 * clears the count, then Bullet calls process for each candidate object, and Add filters and
 * records its shapes one by one. The results go into the caller's span, which must stay alive
 * until the walk ends.
 */
#include "platform/physics/BoxQueryCallback.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

namespace Platform {

void BoxQueryCallback::Reset(const btVector3& min, const btVector3& max, std::span<ColliderBox> out,
                             std::uint32_t layerMask, bool triggers) {
    _min = min;
    _max = max;
    _out = out;
    _layerMask = layerMask;
    _triggers = triggers;
    _found = 0;
}

bool BoxQueryCallback::process(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* shape = object != nullptr ? object->getCollisionShape() : nullptr;
    if (shape == nullptr) {
        return true;
    }
    // The broadphase box covers the whole compound, so each child is tested by itself and may be
    // left out while its siblings are kept.
    if (shape->isCompound()) {
        const auto& compound = *static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            Add(*object, i, *compound.getChildShape(i),
                object->getWorldTransform() * compound.getChildTransform(i));
        }
    } else {
        Add(*object, -1, *shape, object->getWorldTransform());
    }
    // True tells Bullet to go on with the walk.
    return true;
}

void BoxQueryCallback::Add(const btCollisionObject& object, int child, const btCollisionShape& shape,
                           const btTransform& pose) {
    Collider* collider = PhysicsWorld::ColliderOf(&object, child);
    if (collider == nullptr || (!_triggers && collider->IsTrigger())) {
        return;
    }
    const auto layer = static_cast<unsigned>(collider->GetGameObject().Layer());
    // Layer 3 tests bit 8 of the mask. The shift needs a layer from 0 to 31.
    if ((_layerMask & (1u << layer)) == 0) {
        return;
    }
    btVector3 min;
    btVector3 max;
    shape.getAabb(pose, min, max);
    // The comparisons are strict, so boxes that just touch count as meeting.
    if (min.x() > _max.x() || max.x() < _min.x() || min.y() > _max.y() || max.y() < _min.y() ||
        min.z() > _max.z() || max.z() < _min.z()) {
        return;
    }
    if (_found < _out.size()) {
        // Bounds in the shape's own frame keep the box oriented. Local bounds from (-1, 0, 0) to
        // (3, 2, 2) give centre (1, 1, 1) and half sizes (2, 1, 1), which the pose then turns and
        // moves.
        btVector3 localMin;
        btVector3 localMax;
        shape.getAabb(btTransform::getIdentity(), localMin, localMax);
        ColliderBox& box = _out[_found];
        box.collider = collider;
        box.centre = FromBullet(pose(0.5f * (localMin + localMax)));
        const btVector3 half = 0.5f * (localMax - localMin);
        const btMatrix3x3& basis = pose.getBasis();
        for (int axis = 0; axis < 3; ++axis) {
            box.halfAxes[axis] = FromBullet(basis.getColumn(axis) * half[axis]);
        }
        box.min = FromBullet(min);
        box.max = FromBullet(max);
    }
    // Counts past the end of the span too, so the caller can tell that some were left out.
    ++_found;
}

} // namespace Platform
