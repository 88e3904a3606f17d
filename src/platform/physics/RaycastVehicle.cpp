/*
 * Feeds wheel colliders into Bullet's raycast vehicle and keeps three parallel lists in step:
 * _wheels, Bullet's m_wheelInfo and the raycaster's wheels. Prepare must run before updateVehicle,
 * which casts with the mask and settings it stored. The suspension force found in one step limits
 * motor and brake in the next.
 */
#include "platform/physics/RaycastVehicle.h"

#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <limits>

namespace Platform {

namespace {
// Torque is divided by the radius, so a zero radius must not get through.
constexpr float MinRadius = 0.01f;
}

// The base class is constructed before _raycaster, so it can only store the address here. It keeps
// pointing into this object, which therefore must stay where it is in memory.
RaycastVehicle::RaycastVehicle(btRigidBody& chassis, btCollisionWorld& world)
    : btRaycastVehicle(btVehicleTuning(), &chassis, &_raycaster), _raycaster(world) {
    setCoordinateSystem(0, 1, 2);
    _wheels.reserve(8);
}

void RaycastVehicle::AddWheel(ColliderRecord& wheel) {
    const auto& collider = static_cast<const WheelCollider&>(*wheel.owner);
    wheel.wheelIndex = static_cast<int>(_wheels.size());
    _wheels.push_back(&wheel);
    _raycaster.SetWheelCount(_wheels.size());
    btWheelInfo& info =
        addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0), collider.SuspensionDistance(),
                 std::max(collider.Radius(), MinRadius), btVehicleTuning(), false);
    // PrepareWheel reads this force to work out grip, so it has to be set first. A new wheel
    // starts with no load and so with no drive or brake.
    info.m_wheelsSuspensionForce = 0;
    info.m_raycastInfo.m_isInContact = false;
    PrepareWheel(_wheels.size() - 1, 0);
    resetSuspension();
}

void RaycastVehicle::RemoveWheel(ColliderRecord& wheel) {
    const int index = wheel.wheelIndex;
    const int last = static_cast<int>(_wheels.size()) - 1;
    // A wheel that is not in this vehicle, or was already removed and has index -1, is left alone.
    if (index < 0 || index > last || _wheels[static_cast<std::size_t>(index)] != &wheel) {
        return;
    }
    // The last wheel fills the gap. Removing B from A, B, C, D leaves A, D, C, with D's index
    // changed from 3 to 1.
    if (index != last) {
        m_wheelInfo.swap(index, last);
        _raycaster.SwapWheels(static_cast<std::size_t>(index), static_cast<std::size_t>(last));
        _wheels[static_cast<std::size_t>(index)] = _wheels[static_cast<std::size_t>(last)];
        _wheels[static_cast<std::size_t>(index)]->wheelIndex = index;
    }
    m_wheelInfo.pop_back();
    _wheels.pop_back();
    _raycaster.SetWheelCount(_wheels.size());
    wheel.wheelIndex = -1;
}

void RaycastVehicle::Prepare(float fixedDeltaTime, std::uint32_t layerMask) {
    _layerMask = layerMask;
    for (std::size_t i = 0; i < _wheels.size(); ++i) {
        PrepareWheel(i, fixedDeltaTime);
    }
}

void RaycastVehicle::PrepareWheel(std::size_t index, float fixedDeltaTime) {
    const auto& wheel = static_cast<const WheelCollider&>(*_wheels[index]->owner);
    btWheelInfo& info = m_wheelInfo[static_cast<int>(index)];
    const btTransform& chassis = getRigidBody()->getCenterOfMassTransform();
    // The transpose of a rotation is its inverse, so this turns world directions into chassis
    // space.
    const btMatrix3x3 toChassis = chassis.getBasis().transpose();
    const Transform& transform = wheel.GetTransform();

    // The suspension hangs from the wheel collider's centre along its object's -y; the axle is
    // -x because Bullet takes forward = up x axle.
    info.m_chassisConnectionPointCS = chassis.invXform(ToBullet(transform.TransformPoint(wheel.Center())));
    info.m_wheelDirectionCS = toChassis * ToBullet(-transform.Up());
    info.m_wheelAxleCS = toChassis * ToBullet(-transform.Right());
    info.m_suspensionRestLength1 = wheel.SuspensionDistance();
    // Bullet wants this one in centimetres: 0.3 becomes 30.
    info.m_maxSuspensionTravelCm = wheel.SuspensionDistance() * 100.0f;
    info.m_wheelsRadius = std::max(wheel.Radius(), MinRadius);

    // Bullet's spring and damper are per unit of chassis mass.
    const float inverseMass = getRigidBody()->getInvMass();
    // A spring of 35000 on a mass of 1000 gives 35. A body with no inverse mass gets 0.
    const float perMass = inverseMass > 0.0f ? inverseMass : 0.0f;
    info.m_suspensionStiffness = wheel.Spring() * perMass;
    info.m_wheelsDampingCompression = wheel.Damper() * perMass;
    info.m_wheelsDampingRelaxation = wheel.Damper() * perMass;
    info.m_maxSuspensionForce = std::numeric_limits<float>::max();
    info.m_frictionSlip = wheel.SidewaysFriction();
    info.m_steering = wheel.SteerAngle() * Math::Deg2Rad;

    // Motor and brake forces are held to what the tyre's load (from the last step) allows.
    const float grip = wheel.ForwardFriction() * info.m_wheelsSuspensionForce;
    const float radius = info.m_wheelsRadius;
    // With a grip of 3000, a torque of 1200 on a radius of 0.3 asks for 4000 and gets 3000, or
    // -3000 in reverse.
    info.m_engineForce = std::clamp(wheel.MotorTorque() / radius, -grip, grip);
    // Bullet takes the brake as an impulse per step but the engine as a force, so only the brake
    // is multiplied by the time step.
    info.m_brake = std::min(wheel.BrakeTorque() / radius, grip) * fixedDeltaTime;
}

void RaycastVehicle::updateVehicle(btScalar step) {
    _raycaster.Begin(getRigidBody(), _layerMask);
    if (getRigidBody()->getInvMass() <= 0.0f) {
        // A kinematic body only feels for the ground; Bullet's suspension would divide by its mass.
        for (int i = 0; i < getNumWheels(); ++i) {
            updateWheelTransform(i, false);
            rayCast(m_wheelInfo[i]);
            // Clears any load left from when the body was dynamic, which would otherwise count as
            // grip in the next Prepare.
            m_wheelInfo[i].m_wheelsSuspensionForce = 0;
        }
        return;
    }
    btRaycastVehicle::updateVehicle(step);
}

} // namespace Platform
