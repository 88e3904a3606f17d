#pragma once

#include "platform/core/Ref.h"
#include "platform/physics/RayHitCallback.h"

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <cstdint>
#include <vector>

class btCollisionWorld;

namespace Platform {

class Collider;

// Casts a vehicle's suspension rays. Unlike Bullet's default caster it honours the layer matrix
// (both ways), passes through triggers and the vehicle's own body, and remembers which collider
// each wheel stands on (the vehicle casts its wheels in order, once each per step).
class VehicleRaycaster final : public btVehicleRaycaster {
public:
    explicit VehicleRaycaster(btCollisionWorld& world) : _world(world) {}

    // Before the vehicle casts its wheels for a step.
    void Begin(const btCollisionObject* chassis, std::uint32_t layerMask);
    void SetWheelCount(std::size_t count) { _ground.resize(count); }
    void SwapWheels(std::size_t a, std::size_t b);

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

    // The collider under wheel `index` at the last cast; null when none (or destroyed since).
    Collider* Ground(std::size_t index) const;

private:
    btCollisionWorld& _world;
    RayHitCallback _callback;
    const btCollisionObject* _chassis = nullptr;
    std::uint32_t _layerMask = 0;
    std::size_t _cursor = 0;
    std::vector<Ref<Collider>> _ground;
};

} // namespace Platform
