#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <cstdint>

namespace Platform {

class Collider;

// The nearest solid collider on a ray, reused for every cast so that casts allocate nothing.
// Triggers (unless asked for), colliders outside the layer mask and one ignored object (a vehicle's
// own chassis) are passed through; colliders of a compound body are tested one by one.
class RayHitCallback final : public btCollisionWorld::RayResultCallback {
public:
    void Reset(const btVector3& from, const btVector3& to, std::uint32_t layerMask,
               const btCollisionObject* ignore = nullptr, bool hitTriggers = false);

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    Collider* HitCollider() const { return _collider; }
    const btVector3& HitPoint() const { return _point; }
    const btVector3& HitNormal() const { return _normal; }

private:
    // A collider the ray may stop at: solid unless triggers were asked for, and on a masked layer.
    bool Takes(const Collider& collider) const;

    btVector3 _from{0, 0, 0};
    btVector3 _to{0, 0, 0};
    btVector3 _point{0, 0, 0};
    btVector3 _normal{0, 0, 0};
    std::uint32_t _layerMask = 0;
    const btCollisionObject* _ignore = nullptr;
    bool _hitTriggers = false;
    Collider* _collider = nullptr;
};

} // namespace Platform
