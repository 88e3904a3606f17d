#include "platform/physics/PhysicsStep.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BodyBuilder.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactEvents.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace Platform {

namespace {

// Drag as designers know it (the velocity loses drag × dt of itself each step) as Bullet's damping, which
// keeps (1 - damping)^dt of it.
float BulletDamping(float drag, float dt) {
    if (!(drag > 0.0f) || !(dt > 0.0f)) {
        return 0.0f;
    }
    const float kept = 1.0f - drag * dt;
    if (kept <= 0.0f) {
        return 1.0f;
    }
    return std::clamp(1.0f - std::pow(kept, 1.0f / dt), 0.0f, 1.0f);
}

} // namespace

PhysicsStep::PhysicsStep(const PhysicsSettings& settings, PhysicsRecords& records, BulletWorld& bullet,
                         BodyBuilder& builder, PhysicsRegistration& registration, ContactEvents& events)
    : _settings(settings), _records(records), _bullet(bullet), _builder(builder), _registration(registration),
      _events(events) {}

void PhysicsStep::Run(float fixedDeltaTime) {
    SyncToBullet(fixedDeltaTime);
    _bullet.BeforeStep();
    _bullet.Dynamics().stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    _bullet.AfterStep();
    WriteBack();
    ++_count;
    _events.Gather(_bullet.Dispatcher());
    _events.Deliver();
}

void PhysicsStep::SyncToBullet(float dt) {
    if (_registration.HasPendingJoints()) {
        _registration.BuildPendingJoints();
    }
    _maxBodyDepth = 0;
    for (BodyRecord* body : _records.Bodies()) {
        SyncBody(*body, dt);
    }
    SyncColliderObjects();
    SyncVehicles(dt);
    SyncBouncingLimits();
}

void PhysicsStep::SyncBody(BodyRecord& body, float dt) {
    Rigidbody& owner = *body.owner;
    Transform& transform = owner.GetTransform();
    body.depth = BodyBuilder::Depth(transform);
    _maxBodyDepth = std::max(_maxBodyDepth, body.depth);
    if (owner.GetGameObject().Layer() != body.syncedLayer) {
        _bullet.RemoveBody(body);
        _bullet.AddBody(body);
        body.body->activate(true); // what held it up may be gone
    }
    bool rebuild = false;
    if (transform.Version() != body.syncedVersion &&
        !BodyBuilder::SameScale(transform.LossyScale(), body.builtScale)) {
        rebuild = true;
    }
    for (const ColliderRecord* solid : body.solids) {
        if (solid->owner->GetTransform().Version() - transform.Version() != solid->relativeVersion) {
            rebuild = true; // a collider moved within its body
            break;
        }
    }
    const Rigidbody::PendingMove move = owner.TakePendingMove();
    // A kinematic body Bullet does not hold (it carries only triggers, which are objects of their
    // own) and that stands still in Bullet's eyes needs nothing: its pose is put right when
    // Bullet takes it (BulletWorld::AddBody).
    const bool idle = owner.IsKinematic() && !body.IsInBullet() && !move.hasPosition && !move.hasRotation &&
                      body.body->getLinearVelocity().isZero() && body.body->getAngularVelocity().isZero();
    if (rebuild) {
        _builder.Rebuild(body);
    } else if (transform.Version() != body.syncedVersion && !idle) {
        _bullet.SetBodyPoseFromTransform(body, true);
    }
    if (move.hasPosition || move.hasRotation) {
        const btTransform& current = body.body->getCenterOfMassTransform();
        const Quaternion rotation =
            move.hasRotation ? glm::normalize(move.rotation) : FromBullet(current.getRotation());
        const Vector3 position = move.hasPosition ? move.position : owner.Position();
        const btTransform target(ToBullet(rotation), ToBullet(position + rotation * body.ComOffset()));
        body.body->setCenterOfMassTransform(target);
        if (owner.IsKinematic()) {
            body.movedKinematically = true; // Bullet sweeps from the old pose
        }
        body.body->activate(true);
    }
    if (owner.IsKinematic() && !body.IsInBullet() && !idle) {
        body.body->saveKinematicState(dt); // Bullet does this only for bodies it holds
    }
    if (body.dampingStep != dt) {
        body.body->setDamping(BulletDamping(owner.Drag(), dt), BulletDamping(owner.AngularDrag(), dt));
        body.dampingStep = dt;
    }
    body.preStepVelocity = FromBullet(body.body->getLinearVelocity());
}

void PhysicsStep::SyncColliderObjects() {
    for (ColliderRecord* collider : _records.Colliders()) {
        if (!collider->HasObjectInBullet()) {
            continue;
        }
        if (collider->owner->GetGameObject().Layer() != collider->syncedLayer) {
            _bullet.RemoveColliderObject(*collider);
            _bullet.AddColliderObject(*collider);
        }
        Transform& transform = collider->owner->GetTransform();
        if (transform.Version() == collider->syncedVersion) {
            continue;
        }
        if (!BodyBuilder::SameScale(transform.LossyScale(), collider->shapeScale)) {
            _registration.RebuildCollider(*collider);
        } else {
            _bullet.PlaceColliderObject(*collider);
        }
    }
}

void PhysicsStep::SyncVehicles(float dt) {
    // Wheels push before the step rather than as a Bullet action after it: the solver then sees
    // the suspension together with the contacts, and a vehicle at rest reads zero velocity.
    for (BodyRecord* body : _records.Bodies()) {
        if (body->IsVehicle()) {
            body->vehicle->Prepare(dt, _settings.CollisionMask(body->owner->GetGameObject().Layer()));
            body->vehicle->updateVehicle(dt);
        }
    }
}

void PhysicsStep::SyncBouncingLimits() {
    // Whether a hinge bounces off its limit depends on how fast it turns now.
    for (JointRecord* joint : _records.Joints()) {
        HingeJoint& hinge = *joint->owner;
        if (joint->IsBuilt() && hinge.UseLimits() && hinge.Limits().bounciness > 0.0f) {
            hinge.ApplyLimits();
        }
    }
}

void PhysicsStep::WriteBack() {
    // Parents first, so that a child body's world pose is not moved again by its parent's.
    for (int depth = 0; depth <= _maxBodyDepth; ++depth) {
        for (BodyRecord* body : _records.Bodies()) {
            if (body->depth != depth) {
                continue;
            }
            Transform& transform = body->owner->GetTransform();
            bool write = false;
            if (body->owner->IsKinematic()) {
                write = body->movedKinematically;
                body->movedKinematically = false;
            } else {
                write = body->body->isActive() || transform.Version() != body->syncedVersion;
            }
            if (!write) {
                continue;
            }
            const btTransform& pose = body->body->getCenterOfMassTransform();
            const Quaternion rotation = glm::normalize(FromBullet(pose.getRotation()));
            const Vector3 position = FromBullet(pose.getOrigin()) - rotation * body->ComOffset();
            transform.SetPositionAndRotation(position, rotation);
            body->syncedVersion = transform.Version();
        }
    }
}

} // namespace Platform
