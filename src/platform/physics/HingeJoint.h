#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/physics/JointLimits.h"
#include "platform/physics/PhysicsHandle.h"

namespace Platform {

class FieldVisitor;
class PhysicsWorld;
class Rigidbody;
struct JointRecord;

// Ties the rigid body on this object to a connected body (or to the world when there is none) so
// that it turns only about one axis. The hinge exists in the physics world from the moment it is
// enabled with both bodies in the world, and is gone the moment it is disabled or destroyed; any
// change to its bodies, anchors or axis rebuilds it at once.
//
// The anchor and axis are in this object's local space; the connected anchor is in the connected
// body's local space, or in world space without a connected body. With
// `_autoConfigureConnectedAnchor` the connected anchor is computed so that the two anchors meet
// where the hinge is created.
class HingeJoint final : public Behaviour {
public:
    HingeJoint();
    ~HingeJoint() override;

    Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    const Vector3& Anchor() const { return _anchor; }
    void SetAnchor(const Vector3& anchor);
    const Vector3& ConnectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(const Vector3& anchor);
    bool AutoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    const Vector3& Axis() const { return _axis; }
    void SetAxis(const Vector3& axis);
    bool UseLimits() const { return _useLimits; }
    void SetUseLimits(bool useLimits);
    const JointLimits& Limits() const { return _limits; }
    void SetLimits(const JointLimits& limits);
    // Whether the two bodies still collide with each other.
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);

    // Current angle about the axis in degrees, 0 at creation; 0 when the hinge does not exist.
    float Angle() const;
    // Whether the hinge is in the physics world now.
    bool IsCreated() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnValidate() override { Rebuild(); }

private:
    friend class PhysicsRegistration;
    friend class PhysicsStep;

    // The world's record of this hinge; null outside a world.
    JointRecord* Record() const;
    PhysicsWorld* World() const;
    void SetRecord(const PhysicsHandle& record) { _record = record; }
    // Builds the constraint again from the current settings, or marks it pending.
    void Rebuild();
    void ApplyLimits();

    PhysicsHandle _record;
    bool _reportedMissingBody = false;

    Ref<Rigidbody> _connectedBody;
    Vector3 _anchor{0.0f};
    Vector3 _connectedAnchor{0.0f};
    bool _autoConfigureConnectedAnchor = true;
    Vector3 _axis{1.0f, 0.0f, 0.0f};
    bool _useLimits = false;
    JointLimits _limits;
    bool _enableCollision = false;
};

} // namespace Platform
