#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/WheelHit.h"

struct btWheelInfo;

namespace Platform {

// A wheel of the rigid body above it: a suspension ray cast straight down the object's -y from the
// wheel's centre, a spring and damper, and tyre friction. Several wheels on one body make it a
// vehicle (built on Bullet's raycast vehicle). The wheel sees what its body collides with, never
// triggers and never its own body.
//
// Geometry: at full extension the wheel's centre hangs `_suspensionDistance` below the collider's
// centre; the spring pushes with spring × compression (N/m × m) plus damper × compression speed.
// Forward friction caps the motor and brake forces at that multiple of the wheel's load; sideways
// friction is the tyre's grip, the multiple of the load it can hold sideways before it slides.
class WheelCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius > 0.0f ? radius : 0.0f; }
    float SuspensionDistance() const { return _suspensionDistance; }
    void SetSuspensionDistance(float distance) { _suspensionDistance = distance > 0.0f ? distance : 0.0f; }
    float Spring() const { return _spring; }
    void SetSpring(float spring) { _spring = spring > 0.0f ? spring : 0.0f; }
    float Damper() const { return _damper; }
    void SetDamper(float damper) { _damper = damper > 0.0f ? damper : 0.0f; }
    float ForwardFriction() const { return _forwardFriction; }
    void SetForwardFriction(float friction) { _forwardFriction = friction > 0.0f ? friction : 0.0f; }
    float SidewaysFriction() const { return _sidewaysFriction; }
    void SetSidewaysFriction(float friction) { _sidewaysFriction = friction > 0.0f ? friction : 0.0f; }

    // Degrees about the body's up axis; positive steers right (toward +x when facing +z).
    float SteerAngle() const { return _steerAngle; }
    void SetSteerAngle(float degrees) { _steerAngle = degrees; }
    // N·m; positive drives forward.
    float MotorTorque() const { return _motorTorque; }
    void SetMotorTorque(float torque) { _motorTorque = torque; }
    // N·m, not negative.
    float BrakeTorque() const { return _brakeTorque; }
    void SetBrakeTorque(float torque) { _brakeTorque = torque > 0.0f ? torque : 0.0f; }

    // Whether the suspension ray touched the ground in the last physics step.
    bool IsGrounded() const;
    // Fills the hit and returns true when grounded.
    bool GetGroundHit(WheelHit& hit) const;
    // Where the visible wheel is: its centre on the suspension and its rotation (the body's, turned
    // by the steer angle and rolled by the spin).
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // Revolutions per minute of the rolling wheel.
    float Rpm() const;

    void Fields(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    float Volume(const Vector3&) const override { return 0; }
    bool IsWheel() const override { return true; }

public:
    ~WheelCollider() override;

private:
    // Bullet's state of this wheel; null when on no vehicle.
    const btWheelInfo* Info() const;

    float _radius = 0.5f;
    float _suspensionDistance = 0.3f;
    float _spring = 35000;
    float _damper = 4500;
    float _forwardFriction = 1;
    float _sidewaysFriction = 1;
    float _steerAngle = 0;
    float _motorTorque = 0;
    float _brakeTorque = 0;
};

} // namespace Platform
