#include "platform/physics/HingeJoint.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace Platform {

HingeJoint::HingeJoint() = default;

HingeJoint::~HingeJoint() {
    if (_world != nullptr) {
        _world->RemoveJoint(*this);
    }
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
    if (world != nullptr && _world == nullptr) {
        world->AddJoint(*this);
    }
}

void HingeJoint::OnDisable() {
    if (_world != nullptr) {
        _world->RemoveJoint(*this);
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
    return _constraint ? _constraint->getHingeAngle() * Math::Rad2Deg : 0.0f;
}

void HingeJoint::DestroyConstraint() {
    if (_constraint && _world != nullptr) {
        _world->_world->removeConstraint(_constraint.get());
    }
    _constraint.reset();
    if (_bodyA != nullptr) {
        std::erase(_bodyA->_joints, this);
    }
    if (_bodyB != nullptr) {
        std::erase(_bodyB->_joints, this);
    }
    _bodyA = nullptr;
    _bodyB = nullptr;
}

void HingeJoint::Rebuild() {
    if (_world == nullptr) {
        return;
    }
    DestroyConstraint();
    const std::string& name = GetGameObject().Name();
    Rigidbody* a = GetComponent<Rigidbody>();
    if (a == nullptr) {
        if (!_reportedMissingBody) {
            Log::ErrorFormat("HingeJoint on '{}' needs a Rigidbody on the same object", name);
            _reportedMissingBody = true;
        }
        _world->_hasPendingJoints = true;
        return;
    }
    Rigidbody* b = _connectedBody.Get();
    if (b == a) {
        if (!_reportedMissingBody) {
            Log::ErrorFormat("HingeJoint on '{}' is connected to its own Rigidbody", name);
            _reportedMissingBody = true;
        }
        return;
    }
    if (a->_world != _world || (b != nullptr && b->_world != _world) ||
        (b == nullptr && _connectedBody.WasAssigned())) {
        _world->_hasPendingJoints = true; // waits for its bodies to be in the world
        return;
    }

    _bodyA = a;
    _bodyB = b;
    a->_joints.push_back(this);
    _world->EnsureInBullet(*a);
    if (b != nullptr) {
        b->_joints.push_back(this);
        _world->EnsureInBullet(*b);
    }

    const Transform& transform = GetTransform();
    const Vector3 anchor = transform.TransformPoint(_anchor);
    Vector3 axis = Math::Normalized(transform.TransformDirection(_axis));
    if (axis == Vector3(0.0f)) {
        Log::ErrorFormat("HingeJoint on '{}' has a zero _axis; using (1, 0, 0)", name);
        axis = transform.TransformDirection(Math::Right);
    }
    if (_autoConfigureConnectedAnchor) {
        _connectedAnchor = b != nullptr ? b->GetTransform().InverseTransformPoint(anchor) : anchor;
    }
    const Vector3 connected =
        b != nullptr ? b->GetTransform().TransformPoint(_connectedAnchor) : _connectedAnchor;

    // Both frames share the hinge's world orientation (z along the axis), so the angle starts at 0.
    const Quaternion orientation = Math::FromToRotation(Math::Forward, axis);
    btRigidBody& bodyA = *a->_body;
    btRigidBody& bodyB = b != nullptr ? *b->_body : btTypedConstraint::getFixedBody();
    const btTransform frameA = bodyA.getCenterOfMassTransform().inverse() * ToBullet(anchor, orientation);
    const btTransform frameB = bodyB.getCenterOfMassTransform().inverse() * ToBullet(connected, orientation);
    _constraint = std::make_unique<btHingeConstraint>(bodyA, bodyB, frameA, frameB, false);
    ApplyLimits();
    _world->_world->addConstraint(_constraint.get(), !_enableCollision);
    bodyA.activate(true);
    if (b != nullptr) {
        bodyB.activate(true);
    }
}

void HingeJoint::ApplyLimits() {
    if (!_constraint) {
        return;
    }
    if (!_useLimits) {
        _constraint->setLimit(1.0f, -1.0f); // a low above the high means no limit
        return;
    }
    float bounce = std::max(_limits.bounciness, 0.0f);
    if (bounce > 0.0f && _bodyA != nullptr) {
        // Bullet bounces at any speed; approaches slower than the minimum stop dead instead.
        const btVector3 axis = _constraint->getRigidBodyA().getCenterOfMassTransform().getBasis() *
                               _constraint->getAFrame().getBasis().getColumn(2);
        const btVector3 relative = _constraint->getRigidBodyA().getAngularVelocity() -
                                   _constraint->getRigidBodyB().getAngularVelocity();
        if (std::abs(relative.dot(axis)) * Math::Rad2Deg < _limits.bounceMinVelocity) {
            bounce = 0.0f;
        }
    }
    _constraint->setLimit(_limits.min * Math::Deg2Rad, _limits.max * Math::Deg2Rad, 0.9f, 0.3f, bounce);
}

void HingeJoint::ShiftBodyFrame(const Rigidbody& body, const Vector3& shift) {
    if (!_constraint) {
        return;
    }
    btTransform frameA = _constraint->getAFrame();
    btTransform frameB = _constraint->getBFrame();
    if (&body == _bodyA) {
        frameA.setOrigin(frameA.getOrigin() - ToBullet(shift));
    }
    if (&body == _bodyB) {
        frameB.setOrigin(frameB.getOrigin() - ToBullet(shift));
    }
    _constraint->setFrames(frameA, frameB);
}

} // namespace Platform
