/*
 * Keeps records, Bullet objects and component handles in agreement as components come and go.
 * Adding creates the record and gives the component its handle before looking for owners, because
 * FindBodyFor finds bodies through those handles; removing clears the handle and gives the record
 * back last. Colliders change owner through DetachCollider and AttachCollider, which leave a
 * solid's compound to the caller, so that one rebuild covers a whole group. Joints that could not
 * be built raise a shared flag, and BuildPendingJoints tries them again when a body joins or
 * before a step.
 */
#include "platform/physics/PhysicsRegistration.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BodyBuilder.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace Platform {

namespace {
// Bullet's defaults (0.8 m/s) would put slowly sliding bodies to sleep.
constexpr float SleepLinearVelocity = 0.1f;
// In radians per second. Bullet lets a body fall asleep only while both its linear and its angular
// speed are below their thresholds.
constexpr float SleepAngularVelocity = 0.1f;
} // namespace

PhysicsRegistration::PhysicsRegistration(std::uint32_t world, PhysicsRecords& records, BulletWorld& bullet,
                                         BodyBuilder& builder)
    : _world(world), _records(records), _bullet(bullet), _builder(builder) {
    _scratchColliders.reserve(64);
    _scratchRecords.reserve(64);
}

// --- records ---------------------------------------------------------------------------------

BodyRecord* PhysicsRegistration::RecordOf(const Rigidbody& body) const {
    // The world check makes a component that is registered elsewhere count as absent here, so the
    // Remove methods return without touching another world's record.
    BodyRecord* record = body.Record();
    return record != nullptr && record->handle.world == _world ? record : nullptr;
}

ColliderRecord* PhysicsRegistration::RecordOf(const Collider& collider) const {
    ColliderRecord* record = collider.Record();
    return record != nullptr && record->handle.world == _world ? record : nullptr;
}

JointRecord* PhysicsRegistration::RecordOf(const HingeJoint& joint) const {
    JointRecord* record = joint.Record();
    return record != nullptr && record->handle.world == _world ? record : nullptr;
}

// Bullet copies an object's group and mask into its broadphase proxy when the object is added, so
// new layer rules take effect only by taking it out and adding it again. Bodies are woken because
// what they rested on may no longer collide with them.
void PhysicsRegistration::RefilterAll() {
    for (BodyRecord* body : _records.Bodies()) {
        if (body->IsInBullet()) {
            _bullet.RemoveBody(*body);
            _bullet.AddBody(*body);
            body->body->activate(true);
        }
    }
    for (ColliderRecord* collider : _records.Colliders()) {
        if (collider->HasObjectInBullet()) {
            _bullet.RemoveColliderObject(*collider);
            _bullet.AddColliderObject(*collider);
        }
    }
}

// --- bodies ----------------------------------------------------------------------------------

void PhysicsRegistration::AddBody(Rigidbody& owner) {
    BodyRecord& body = _records.AddBody(owner);
    owner.SetRecord(body.handle);

    // There is no motion state, so Bullet does not report poses by itself; PhysicsStep reads them
    // from the body after the step. The Bullet body has to exist before the search below, since
    // FindBodyFor passes over records without one.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &_bullet.EmptyShape());
    body.body = std::make_unique<btRigidBody>(info);
    body.body->setUserPointer(&body);
    body.body->setUserIndex(BulletWorld::BodyObject);
    body.body->setSleepingThresholds(SleepLinearVelocity, SleepAngularVelocity);

    // Colliders and wheels below that now belong to this body leave their old owner.
    _scratchColliders.clear();
    owner.GetGameObject().GetComponentsInChildren<Collider>(_scratchColliders, false);
    BodyRecord* previousOwner = nullptr;
    for (Collider* collider : _scratchColliders) {
        ColliderRecord* record = RecordOf(*collider);
        // Skips colliders that are not in this world, are already on this body, or have a nearer
        // body of their own further down.
        if (record == nullptr || record->body == &body || FindBodyFor(*collider, nullptr) != &body) {
            continue;
        }
        // Has to be read before DetachCollider, which clears both the owner and the child index.
        // One pointer is enough: colliders that now find this body first all had the same next
        // body up before. Triggers and wheels are no part of a compound, so losing them calls for
        // no rebuild.
        if (record->body != nullptr && record->IsCompoundChild()) {
            previousOwner = record->body;
        }
        DetachCollider(*record, false);
        AttachCollider(*record, &body);
    }
    if (previousOwner != nullptr) {
        _builder.Rebuild(*previousOwner);
    }
    _builder.Rebuild(body);
    if (!owner.IsKinematic()) {
        body.body->setLinearVelocity(ToBullet(owner.KeptVelocity()));
        body.body->setAngularVelocity(ToBullet(owner.KeptAngularVelocity()));
    }
    // A hinge may have been waiting for just this body.
    BuildPendingJoints();
}

void PhysicsRegistration::RemoveBody(Rigidbody& owner) {
    BodyRecord* found = RecordOf(owner);
    if (found == nullptr) {
        return;
    }
    BodyRecord& body = *found;
    // Joints go first, because a Bullet constraint refers to its bodies and must not outlast them.
    // Their records stay and are marked pending, so they can be built again later.
    DestroyJointsOf(body);
    _bullet.RemoveBody(body);

    // Its colliders go to the next body up, or become static.
    _scratchRecords.clear();
    // Works on a copy, since DetachCollider erases from the very lists being read. The wheels are
    // copied now too: detaching the last one destroys the vehicle that holds their list.
    _scratchRecords.insert(_scratchRecords.end(), body.solids.begin(), body.solids.end());
    _scratchRecords.insert(_scratchRecords.end(), body.triggers.begin(), body.triggers.end());
    if (body.IsVehicle()) {
        _scratchRecords.insert(_scratchRecords.end(), body.vehicle->Wheels().begin(),
                               body.vehicle->Wheels().end());
    }
    for (ColliderRecord* collider : _scratchRecords) {
        DetachCollider(*collider, false);
    }
    body.solids.clear();
    body.triggers.clear();
    body.vehicle.reset();
    BodyRecord* heir = nullptr;
    for (ColliderRecord* collider : _scratchRecords) {
        // The leaving body still has its record and handle here, so it must be skipped or its
        // colliders would find it again.
        BodyRecord* next = FindBodyFor(*collider->owner, &body);
        AttachCollider(*collider, next);
        if (next != nullptr && collider->IsCompoundChild()) {
            heir = next;
        }
    }
    if (heir != nullptr) {
        _builder.Rebuild(*heir);
    }

    owner.SetRecord(PhysicsHandle());
    _records.RemoveBody(body);
}

// Climbs from the collider's own object to the root and returns the first body registered in this
// world. With bodies on a truck and on its cab, a collider on the cab's door gets the cab; with
// the cab as `skip` it gets the truck. Null means the collider stands alone.
BodyRecord* PhysicsRegistration::FindBodyFor(const Collider& collider, const BodyRecord* skip) const {
    if (!collider.CanBeInRigidbody()) {
        return nullptr;
    }
    for (const Transform* t = &collider.GetTransform(); t != nullptr; t = t->Parent()) {
        const Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>();
        BodyRecord* record = body != nullptr ? RecordOf(*body) : nullptr;
        if (record != nullptr && record != skip && record->body) {
            return record;
        }
    }
    return nullptr;
}

// --- colliders -------------------------------------------------------------------------------

void PhysicsRegistration::AddCollider(Collider& owner) {
    ColliderRecord& collider = _records.AddCollider(owner);
    owner.SetRecord(collider.handle);
    BodyRecord* body = FindBodyFor(owner, nullptr);
    // Builds a shape here only for a collider that gets its own Bullet object: a trigger, or a
    // solid without a body. A solid on a body gets its shape through the rebuild below, and a
    // wheel has none built here.
    if (!owner.IsWheel() && !(body != nullptr && !owner.IsTrigger())) {
        owner.BuildShape(collider, owner.GetTransform().LossyScale());
    }
    AttachCollider(collider, body);
    if (body != nullptr && collider.IsCompoundChild()) {
        _builder.Rebuild(*body);
    }
}

void PhysicsRegistration::RemoveCollider(Collider& owner) {
    ColliderRecord* found = RecordOf(owner);
    if (found == nullptr) {
        return;
    }
    ColliderRecord& collider = *found;
    // Remembered now because DetachCollider sets the collider's body to null.
    BodyRecord* body = collider.IsCompoundChild() ? collider.body : nullptr;
    DetachCollider(collider, false);
    if (body != nullptr) {
        _builder.Rebuild(*body);
    }
    _bullet.RemoveColliderObject(collider);
    owner.SetRecord(PhysicsHandle());
    _records.RemoveCollider(collider);
}

void PhysicsRegistration::RebuildCollider(Collider& owner) {
    if (ColliderRecord* collider = RecordOf(owner)) {
        RebuildCollider(*collider);
    }
}

// A solid on a body is only marked dirty and its whole compound rebuilt. A collider with its own
// object leaves Bullet while its shape is replaced, because Bullet refers to the shape by pointer
// and keeps bounds computed from it.
void PhysicsRegistration::RebuildCollider(ColliderRecord& collider) {
    Collider& owner = *collider.owner;
    if (owner.IsWheel()) {
        return; // wheels read their settings every step
    }
    if (collider.IsCompoundChild()) {
        collider.shapeDirty = true;
        _builder.Rebuild(*collider.body);
        return;
    }
    _bullet.RemoveColliderObject(collider);
    owner.BuildShape(collider, owner.GetTransform().LossyScale());
    _bullet.AddColliderObject(collider);
}

// Expects a collider that is on no body's list: nothing here takes it off an earlier one, so a
// collider being moved goes through DetachCollider first.
void PhysicsRegistration::AttachCollider(ColliderRecord& collider, BodyRecord* body) {
    Collider& owner = *collider.owner;
    collider.body = body;
    if (owner.IsWheel()) {
        AttachWheel(collider, body);
        return;
    }
    if (body != nullptr && !owner.IsTrigger()) {
        collider.object.reset(); // a compound child has no object of its own
        // The index is the size before the push: with two solids present, the new one becomes
        // child 2.
        collider.childIndex = static_cast<int>(body->solids.size());
        body->solids.push_back(&collider);
        return; // the caller rebuilds the body
    }
    if (body != nullptr) {
        body->triggers.push_back(&collider);
    }
    if (!collider.shape) {
        owner.BuildShape(collider, owner.GetTransform().LossyScale());
    }
    _bullet.AddColliderObject(collider);
}

// Erasing a solid shifts the ones behind it while their childIndex stays as it was, so a body that
// lives on needs a rebuild afterwards. Passing false for `rebuild` leaves that to the caller, who
// can move several colliders first.
void PhysicsRegistration::DetachCollider(ColliderRecord& collider, bool rebuild) {
    BodyRecord* body = collider.body;
    if (collider.owner->IsWheel()) {
        DetachWheel(collider);
    } else if (collider.IsCompoundChild() && body != nullptr) {
        std::erase(body->solids, &collider);
        collider.childIndex = -1;
        if (rebuild) {
            _builder.Rebuild(*body);
        }
    } else {
        _bullet.RemoveColliderObject(collider);
        if (body != nullptr) {
            std::erase(body->triggers, &collider);
        }
    }
    collider.body = nullptr;
}

// --- wheels ----------------------------------------------------------------------------------

void PhysicsRegistration::AttachWheel(ColliderRecord& wheel, BodyRecord* body) {
    wheel.body = body;
    if (body == nullptr) {
        return;
    }
    // The first wheel turns the body into a vehicle; later wheels join the one already there.
    if (!body->IsVehicle()) {
        body->vehicle = std::make_unique<RaycastVehicle>(*body->body, _bullet.Dynamics());
        // Bullet's vehicle pushes its body every step; a sleeping body would hoard those pushes.
        body->body->forceActivationState(DISABLE_DEACTIVATION);
    }
    body->vehicle->AddWheel(wheel);
}

void PhysicsRegistration::DetachWheel(ColliderRecord& wheel) {
    BodyRecord* body = wheel.body;
    if (body != nullptr && body->IsVehicle()) {
        body->vehicle->RemoveWheel(wheel);
        // The last wheel takes the vehicle with it, and the body may sleep again. The state has to
        // be forced, because Bullet's setActivationState does not leave DISABLE_DEACTIVATION.
        if (body->vehicle->Empty()) {
            body->vehicle.reset();
            if (body->body) {
                body->body->forceActivationState(ACTIVE_TAG);
            }
        }
    }
    wheel.wheelIndex = -1;
    wheel.body = nullptr;
}

// --- joints ----------------------------------------------------------------------------------

void PhysicsRegistration::AddJoint(HingeJoint& owner) {
    JointRecord& joint = _records.AddJoint(owner);
    owner.SetRecord(joint.handle);
    owner.Rebuild();
    // Not being built is no error: the other body may join later, so the joint is only marked for
    // another try.
    if (!joint.IsBuilt()) {
        _hasPendingJoints = true;
    }
}

void PhysicsRegistration::RemoveJoint(HingeJoint& owner) {
    JointRecord* found = RecordOf(owner);
    if (found == nullptr) {
        return;
    }
    DestroyConstraint(*found);
    owner.SetRecord(PhysicsHandle());
    _records.RemoveJoint(*found);
}

void PhysicsRegistration::AddConstraint(JointRecord& joint, bool disableCollisions) {
    _bullet.Dynamics().addConstraint(joint.constraint.get(), disableCollisions);
}

// Bullet's world holds a plain pointer to the constraint, so it is removed there before reset
// frees it. Both bodies then drop the joint from their lists. Calling this for a joint that was
// never built does no harm, and the record can be built again.
void PhysicsRegistration::DestroyConstraint(JointRecord& joint) {
    if (joint.IsBuilt()) {
        _bullet.Dynamics().removeConstraint(joint.constraint.get());
    }
    joint.constraint.reset();
    if (joint.bodyA != nullptr) {
        std::erase(joint.bodyA->joints, &joint);
    }
    if (joint.bodyB != nullptr) {
        std::erase(joint.bodyB->joints, &joint);
    }
    joint.bodyA = nullptr;
    joint.bodyB = nullptr;
}

void PhysicsRegistration::Release() {
    // The constraint objects stay with their records; Bullet only has to forget its pointers
    // before those records are destroyed.
    for (JointRecord* joint : _records.Joints()) {
        if (joint->IsBuilt()) {
            _bullet.Dynamics().removeConstraint(joint->constraint.get());
        }
    }
    for (BodyRecord* body : _records.Bodies()) {
        body->owner->KeepCenterOfMass(body->com);
    }
}

void PhysicsRegistration::DestroyJointsOf(BodyRecord& body) {
    // Ends because DestroyConstraint erases the joint from this list, which is also why the loop
    // takes the last entry each time instead of iterating.
    while (!body.joints.empty()) {
        DestroyConstraint(*body.joints.back());
        _hasPendingJoints = true;
    }
}

// Tries each unbuilt joint once and recomputes the flag from the outcome. If two of three waiting
// joints succeed, the flag stays true and PhysicsStep tries the third before its next step.
void PhysicsRegistration::BuildPendingJoints() {
    bool pending = false;
    const std::vector<JointRecord*>& joints = _records.Joints();
    for (std::size_t i = 0; i < joints.size(); ++i) {
        JointRecord& joint = *joints[i];
        if (!joint.IsBuilt()) {
            joint.owner->Rebuild();
            pending = pending || !joint.IsBuilt();
        }
    }
    _hasPendingJoints = pending;
}

} // namespace Platform
