#pragma once

#include "platform/physics/ColliderBox.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <cstdint>
#include <span>

class btCollisionObject;
class btCollisionShape;
class btTransform;

namespace Platform {

// Collects the colliders whose world bounds meet a box, as boxes, from Bullet's broadphase: one
// walk of its trees instead of a ray per question. Reused for every query so that queries
// allocate nothing.
class BoxQueryCallback final : public btBroadphaseAabbCallback {
public:
    void Reset(const btVector3& min, const btVector3& max, std::span<ColliderBox> out,
               std::uint32_t layerMask, bool triggers);
    bool process(const btBroadphaseProxy* proxy) override;
    // How many met the box; more than the span held when some were left out.
    std::size_t Found() const { return _found; }

private:
    void Add(const btCollisionObject& object, int child, const btCollisionShape& shape,
             const btTransform& pose);

    btVector3 _min{0, 0, 0};
    btVector3 _max{0, 0, 0};
    std::span<ColliderBox> _out;
    std::uint32_t _layerMask = 0;
    bool _triggers = false;
    std::size_t _found = 0;
};

} // namespace Platform
