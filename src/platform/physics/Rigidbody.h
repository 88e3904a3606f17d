#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"
#include "platform/physics/ForceMode.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace Platform {

class Collider;
class FieldVisitor;
class HingeJoint;
class PhysicsWorld;
class RaycastVehicle;
class WheelCollider;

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

    bool IsInWorld() const { return _world != nullptr; }

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Fields written directly (tools, loaders): the body is rebuilt with them.
    void OnValidate() override;

private:
    friend class PhysicsWorld;
    friend class ContactEvents;
    friend class HingeJoint;
    friend class WheelCollider;
    // The body's Bullet transform is its object's pose moved to the centre of mass.
    Vector3 ComOffset() const; // centre of mass in the unscaled local frame
    bool TeleportPending() const;
    void ApplyDamping(float fixedDeltaTime);
    void ApplyGravityFlag();
    void AddForceInternal(const Vector3& force, const Vector3* worldPoint, ForceMode mode);
    void AddTorqueInternal(const Vector3& torque, ForceMode mode);
    Collider* SolidColliderAt(int childIndex) const;
    // Mass and inertia from the mass and the solid colliders (shared out by volume).
    void UpdateMassProperties();
    // Moves the centre of mass keeping the object where it is.
    void ApplyCenterOfMass(const Vector3& local);

    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btRigidBody> _body;
    std::unique_ptr<btCompoundShape> _compound;
    std::vector<Collider*> _solids;   // compound children, in child order
    std::vector<Collider*> _triggers; // triggers that follow this body
    std::vector<HingeJoint*> _joints; // hinges that use this body (as body or connected body)
    std::unique_ptr<RaycastVehicle> _vehicle;
    std::size_t _worldIndex = 0;
    Vector3 _com{0.0f}; // current centre of mass, local
    Vector3 _builtScale{1.0f};
    std::uint64_t _syncedVersion = 0;
    int _syncedLayer = 0;
    int _depth = 0;          // transform depth, parents are written back first
    float _dampingStep = -1; // fixed step the damping was converted for
    Vector3 _preStepVelocity{0.0f};
    Vector3 _movePosition{0.0f};
    Quaternion _moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _hasMovePosition = false;
    bool _hasMoveRotation = false;
    bool _movedKinematically = false; // write the swept pose back after the step

    // Serialized.
    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _automaticCenterOfMass = true;
    Vector3 _centerOfMass{0.0f};
    // Kept while out of a world.
    Vector3 _velocity{0.0f};
    Vector3 _angularVelocity{0.0f};
};

} // namespace Platform
