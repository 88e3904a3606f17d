/*
 * Casts suspension rays and notes the collider each one hits. Begin must precede a step's casts,
 * because castRay numbers wheels only by counting calls from there.
 */
#include "platform/physics/VehicleRaycaster.h"

#include "platform/physics/Collider.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <utility>

namespace Platform {

void VehicleRaycaster::Begin(const btCollisionObject* chassis, std::uint32_t layerMask) {
    _chassis = chassis;
    _layerMask = layerMask;
    _cursor = 0;
}

void VehicleRaycaster::SwapWheels(std::size_t a, std::size_t b) {
    // Entries move with their wheels, so that an index keeps naming the same wheel's ground.
    if (a < _ground.size() && b < _ground.size()) {
        std::swap(_ground[a], _ground[b]);
    }
}

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
    const std::size_t wheel = _cursor++;
    _callback.Reset(from, to, _layerMask, _chassis);
    _world.rayTest(from, to, _callback);
    Collider* ground = _callback.hasHit() ? _callback.HitCollider() : nullptr;
    // Stored before the miss returns, so a wheel that leaves the ground loses its old collider.
    // Casts beyond the wheel count still work but are not remembered.
    if (wheel < _ground.size()) {
        _ground[wheel] = ground;
    }
    if (ground == nullptr) {
        return nullptr;
    }
    result.m_hitPointInWorld = _callback.HitPoint();
    result.m_hitNormalInWorld = _callback.HitNormal();
    result.m_distFraction = _callback.m_closestHitFraction;
    return const_cast<btCollisionObject*>(_callback.m_collisionObject);
}

Collider* VehicleRaycaster::Ground(std::size_t index) const {
    return index < _ground.size() ? _ground[index].Get() : nullptr;
}

} // namespace Platform
