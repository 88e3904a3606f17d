#pragma once

#include "platform/physics/VehicleRaycaster.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <cstdint>
#include <vector>

namespace Platform {

class WheelCollider;
struct ColliderRecord;

// The wheels of one rigid body, as a Bullet raycast vehicle (right x, up y, forward z). Each step the
// world copies the wheel colliders' settings in (Prepare); Bullet then casts the suspension rays,
// pushes the body with the springs and the tyre forces, and spins the wheels.
class RaycastVehicle final : public btRaycastVehicle {
public:
    RaycastVehicle(btRigidBody& chassis, btCollisionWorld& world);

    // The record is a wheel collider's.
    void AddWheel(ColliderRecord& wheel);
    void RemoveWheel(ColliderRecord& wheel);
    bool Empty() const { return _wheels.empty(); }
    const std::vector<ColliderRecord*>& Wheels() const { return _wheels; }
    const VehicleRaycaster& Raycaster() const { return _raycaster; }

    // Copies wheel positions (from their transforms) and settings into Bullet.
    void Prepare(float fixedDeltaTime, std::uint32_t layerMask);

    void updateVehicle(btScalar step) override;

private:
    void PrepareWheel(std::size_t index, float fixedDeltaTime);

    VehicleRaycaster _raycaster;
    std::vector<ColliderRecord*> _wheels;
    std::uint32_t _layerMask = 0;
};

} // namespace Platform
