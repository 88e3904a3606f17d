#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/PhysicsHandle.h"

#include <cstdint>

namespace Platform {

class FieldVisitor;
class PhysicsWorld;
struct BodyRecord;

// Puts its game object under the physics world's control. The colliders on the object and below it
// (down to the next rigid body) form its shape; wheel colliders below it make it a vehicle.
//
// After each physics step the object's transform follows the body; moving the transform by code
// teleports the body at the next step (velocities kept). A kinematic body is moved by code only:
// through its transform (a teleport) or MovePosition/MoveRotation (a sweep that pushes what it hits).
//
// Until the body is in a world (enabled, active, a world exists) the setters only store values.
class Rigidbody final : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    // Linear and angular velocity damping per second (0: none).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);

    // m/s and rad/s, world space.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);
    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // Centre of mass in the object's local space. Unless set, it is computed from the solid
    // colliders (their centres weighted by volume); ResetCenterOfMass returns to the computed one.
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 WorldCenterOfMass() const;

    // The body's pose (its object's origin and rotation) as the physics world has it; after the
    // transform was moved by code, the transform's pose (the body follows at the next step).
    Vector3 Position() const;
    Quaternion Rotation() const;
    // Kinematic: moves there during the next step, pushing dynamic bodies. Dynamic: teleports
    // there at the next step, keeping velocities.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // The force is in the body's local frame.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `center` through the centre of mass, of `force` at the centre falling
    // linearly to zero at `radius` (a radius of 0 pushes with the full force at any distance).
    // A positive upwardsModifier lowers the apparent centre by that much, so that the push lifts.
    void AddExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    bool IsInWorld() const { return Record() != nullptr; }

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Fields written directly (tools, loaders): the body is rebuilt with them.
    void OnValidate() override;

private:
    friend class BodyBuilder;
    friend class PhysicsRegistration;
    friend class PhysicsStep;

    // A move asked for by MovePosition / MoveRotation, taken by the next step.
    struct PendingMove {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool hasPosition = false;
        bool hasRotation = false;
    };

    // The world's record of this body; null outside a world.
    BodyRecord* Record() const;
    PhysicsWorld* World() const;
    void LeaveWorld();
    bool TeleportPending(const BodyRecord& record) const;
    void AddForceInternal(const Vector3& force, const Vector3* worldPoint, ForceMode mode);
    void AddTorqueInternal(const Vector3& torque, ForceMode mode);

    // For the world's parts.
    void SetRecord(const PhysicsHandle& record) { _record = record; }
    PendingMove TakePendingMove();
    // The centre of mass set by code or in the scene file; null when computed from the colliders.
    const Vector3* ChosenCenterOfMass() const { return _automaticCenterOfMass ? nullptr : &_centerOfMass; }
    const Vector3& KeptVelocity() const { return _velocity; }
    const Vector3& KeptAngularVelocity() const { return _angularVelocity; }
    void KeepCenterOfMass(const Vector3& local) { _com = local; }

    PhysicsHandle _record;
    PendingMove _move;

    // Serialized.
    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _automaticCenterOfMass = true;
    Vector3 _centerOfMass{0.0f};
    // Kept while out of a world.
    Vector3 _com{0.0f}; // the centre of mass it last had
    Vector3 _velocity{0.0f};
    Vector3 _angularVelocity{0.0f};
};

} // namespace Platform
