/*
 * Keeps a Bullet hinge constraint in step with the component's settings. Enabling adds the joint
 * to the current world's registration; disabling or destroying removes it. The limit setters
 * change the live constraint through ApplyLimits, while the other setters store their value and
 * call Rebuild, which drops the constraint and makes a new one from the present poses, or marks it
 * pending while a body is missing. The record is looked up by handle on each call, so without one
 * the setters only store.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/JointRecord.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace Platform {

HingeJoint::HingeJoint() = default;

HingeJoint::~HingeJoint() {
    if (PhysicsWorld* world = World()) {
        world->Registration().RemoveJoint(*this);
    }
}

JointRecord* HingeJoint::Record() const {
    return PhysicsWorld::FindJoint(_record);
}

PhysicsWorld* HingeJoint::World() const {
    return PhysicsWorld::Find(_record.world);
}

void HingeJoint::Fields(FieldVisitor& v) {
    v("_connectedBody", _connectedBody);
    v("_anchor", _anchor);
    v("_connectedAnchor", _connectedAnchor);
    v("_autoConfigureConnectedAnchor", _autoConfigureConnectedAnchor);
    v("_axis", _axis);
    v("_useLimits", _useLimits);
    v("_limits", _limits);
    v("_enableCollision", _enableCollision);
}

void HingeJoint::OnEnable() {
    PhysicsWorld* world = PhysicsWorld::CurrentOrNull();
    if (world != nullptr && World() == nullptr) {
        world->Registration().AddJoint(*this);
    }
}

void HingeJoint::OnDisable() {
    if (PhysicsWorld* world = World()) {
        world->Registration().RemoveJoint(*this);
    }
}

void HingeJoint::OnDestroy() {
    OnDisable();
}

void HingeJoint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = body;
    Rebuild();
}

void HingeJoint::SetAnchor(const Vector3& anchor) {
    _anchor = anchor;
    Rebuild();
}

void HingeJoint::SetConnectedAnchor(const Vector3& anchor) {
    // Lasts only while automatic configuration is off; otherwise the next Rebuild that reaches the
    // anchors computes it anew.
    _connectedAnchor = anchor;
    Rebuild();
}

void HingeJoint::SetAutoConfigureConnectedAnchor(bool automatic) {
    _autoConfigureConnectedAnchor = automatic;
    Rebuild();
}

void HingeJoint::SetAxis(const Vector3& axis) {
    _axis = axis;
    Rebuild();
}

void HingeJoint::SetUseLimits(bool useLimits) {
    _useLimits = useLimits;
    // No rebuild here: that would make the present pose the new zero angle and so shift what the
    // limits mean.
    ApplyLimits();
}

void HingeJoint::SetLimits(const JointLimits& limits) {
    _limits = limits;
    ApplyLimits();
}

void HingeJoint::SetEnableCollision(bool enable) {
    _enableCollision = enable;
    Rebuild();
}

float HingeJoint::Angle() const {
    const JointRecord* record = Record();
    return record != nullptr && record->IsBuilt() ? record->constraint->getHingeAngle() * Math::Rad2Deg
                                                  : 0.0f;
}

bool HingeJoint::IsCreated() const {
    const JointRecord* record = Record();
    return record != nullptr && record->IsBuilt();
}

void HingeJoint::Rebuild() {
    JointRecord* record = Record();
    if (record == nullptr) {
        return;
    }
    PhysicsWorld& physics = *World();
    PhysicsRegistration& registration = physics.Registration();
    // Comes before the checks, so each early return below leaves no constraint built from old
    // settings.
    registration.DestroyConstraint(*record);
    const std::string& name = GetGameObject().Name();
    Rigidbody* a = GetComponent<Rigidbody>();
    if (a == nullptr) {
        if (!_reportedMissingBody) {
            Log::ErrorFormat("HingeJoint on '{}' needs a Rigidbody on the same object", name);
            _reportedMissingBody = true;
        }
        registration.MarkJointsPending();
        return;
    }
    Rigidbody* b = _connectedBody.Get();
    if (b == a) {
        if (!_reportedMissingBody) {
            Log::ErrorFormat("HingeJoint on '{}' is connected to its own Rigidbody", name);
            _reportedMissingBody = true;
        }
        // Not marked pending, since waiting cannot cure this; setting another connected body calls
        // Rebuild again.
        return;
    }
    BodyRecord* recordA = registration.RecordOf(*a);
    BodyRecord* recordB = b != nullptr ? registration.RecordOf(*b) : nullptr;
    // A connected body that was never set means a hinge to the world. One that was assigned but
    // now resolves to null has to wait; without the WasAssigned test it would be pinned to the
    // world instead.
    if (recordA == nullptr || (b != nullptr && recordB == nullptr) ||
        (b == nullptr && _connectedBody.WasAssigned())) {
        registration.MarkJointsPending(); // waits for its bodies to be in the world
        return;
    }

    record->bodyA = recordA;
    record->bodyB = recordB;
    recordA->joints.push_back(record);
    physics.Bullet().EnsureBody(*recordA);
    if (recordB != nullptr) {
        recordB->joints.push_back(record);
        physics.Bullet().EnsureBody(*recordB);
    }

    const Transform& transform = GetTransform();
    const Vector3 anchor = transform.TransformPoint(_anchor);
    Vector3 axis = Math::Normalized(transform.TransformDirection(_axis));
    if (axis == Vector3(0.0f)) {
        Log::ErrorFormat("HingeJoint on '{}' has a zero _axis; using (1, 0, 0)", name);
        axis = transform.TransformDirection(Math::Right);
    }
    if (_autoConfigureConnectedAnchor) {
        // For example, with no rotation or scale, an object at (2, 0, 0) with anchor (0, 1, 0) has
        // its world anchor at (2, 1, 0); for a connected body at (5, 0, 0) this stores (-3, 1, 0).
        _connectedAnchor = b != nullptr ? b->GetTransform().InverseTransformPoint(anchor) : anchor;
    }
    const Vector3 connected =
        b != nullptr ? b->GetTransform().TransformPoint(_connectedAnchor) : _connectedAnchor;

    // Both frames share the hinge's world orientation (z along the axis), so the angle starts at 0.
    const Quaternion orientation = Math::FromToRotation(Math::Forward, axis);
    btRigidBody& bodyA = *recordA->body;
    btRigidBody& bodyB = recordB != nullptr ? *recordB->body : btTypedConstraint::getFixedBody();
    // Bullet wants each frame relative to the body's centre of mass, which need not be the
    // object's origin, so the world pose is multiplied by the inverse of that transform.
    const btTransform frameA = bodyA.getCenterOfMassTransform().inverse() * ToBullet(anchor, orientation);
    const btTransform frameB = bodyB.getCenterOfMassTransform().inverse() * ToBullet(connected, orientation);
    record->constraint = std::make_unique<btHingeConstraint>(bodyA, bodyB, frameA, frameB, false);
    ApplyLimits();
    registration.AddConstraint(*record, !_enableCollision);
    // A sleeping body would not react to the new hinge until something else woke it. The fixed
    // body that stands in for the world is shared and is left alone.
    bodyA.activate(true);
    if (recordB != nullptr) {
        bodyB.activate(true);
    }
}

void HingeJoint::ApplyLimits() {
    JointRecord* record = Record();
    if (record == nullptr || !record->IsBuilt()) {
        return;
    }
    btHingeConstraint& constraint = *record->constraint;
    if (!_useLimits) {
        constraint.setLimit(1.0f, -1.0f); // a low above the high means no limit
        return;
    }
    float bounce = std::max(_limits.bounciness, 0.0f);
    if (bounce > 0.0f && record->bodyA != nullptr) {
        // Bullet bounces at any speed; approaches slower than the minimum stop dead instead.
        const btVector3 axis = constraint.getRigidBodyA().getCenterOfMassTransform().getBasis() *
                               constraint.getAFrame().getBasis().getColumn(2);
        const btVector3 relative =
            constraint.getRigidBodyA().getAngularVelocity() - constraint.getRigidBodyB().getAngularVelocity();
        // Compares the turning speed at the moment of this call, in either direction. With the
        // default minimum of 0.2, a speed of 0.003 rad/s is about 0.17 degrees/s and loses its
        // bounce, while 0.01 rad/s is about 0.57 and keeps it.
        if (std::abs(relative.dot(axis)) * Math::Rad2Deg < _limits.bounceMinVelocity) {
            bounce = 0.0f;
        }
    }
    // Limits of -45 and 90 degrees become about -0.785 and 1.571 rad. Equal limits lock the hinge,
    // and a min above the max leaves it free, as in the branch above. The bounce is passed
    // explicitly because Bullet's default for it is 1.
    constraint.setLimit(_limits.min * Math::Deg2Rad, _limits.max * Math::Deg2Rad, 0.9f, 0.3f, bounce);
}

} // namespace Platform
