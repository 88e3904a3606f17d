#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace Platform {

// Decides which pairs of Bullet objects are looked at: the layer matrix (through each proxy's group
// and mask), then the rules of the engine the game expects: nothing meets itself (colliders of one
// rigid body), two static colliders never meet, a trigger meets anything with a rigid body on one
// side, and two solid colliders meet only when one of them is on a dynamic (non-kinematic) body.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

} // namespace Platform
