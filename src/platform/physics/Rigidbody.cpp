/*
 * Fronts one Bullet body that is looked up through a handle in each call, so once the handle finds
 * nothing the component reads as outside a world. Inside a world the velocity and pose getters
 * read Bullet, unless the transform has been moved since; outside, they answer from kept members
 * or the transform. LeaveWorld copies the live velocities and centre of mass into those members
 * before the record goes. MovePosition and MoveRotation only queue a request for TakePendingMove
 * to hand over, while forces go straight to the body and are dropped when there is none.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/physics/BodyBuilder.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace Platform {

namespace {
// Bullet takes a mass of zero to mean a static body, so masses are kept above it: SetMass(0)
// stores 0.000001.
constexpr float MinMass = 1e-6f;
} // namespace

Rigidbody::Rigidbody() = default;

// If the body has already left through OnDisable, LeaveWorld finds no record and does nothing.
Rigidbody::~Rigidbody() {
    LeaveWorld();
}

BodyRecord* Rigidbody::Record() const {
    return PhysicsWorld::FindBody(_record);
}

PhysicsWorld* Rigidbody::World() const {
    return PhysicsWorld::Find(_record.world);
}

void Rigidbody::LeaveWorld() {
    const BodyRecord* record = Record();
    if (record == nullptr) {
        return;
    }
    // What the body was doing, for when it joins again.
    _velocity = FromBullet(record->body->getLinearVelocity());
    _angularVelocity = FromBullet(record->body->getAngularVelocity());
    KeepCenterOfMass(record->com);
    // Must come last: the lines above read through the record, which is not to be used once the
    // body is removed.
    World()->Registration().RemoveBody(*this);
}

void Rigidbody::Fields(FieldVisitor& v) {
    v("_mass", _mass, Positive{});
    v("_drag", _drag);
    v("_angularDrag", _angularDrag);
    v("_useGravity", _useGravity);
    v("_isKinematic", _isKinematic);
    v("_automaticCenterOfMass", _automaticCenterOfMass);
    v("_centerOfMass", _centerOfMass);
}

void Rigidbody::OnEnable() {
    PhysicsWorld* world = PhysicsWorld::CurrentOrNull();
    // An existing record means the body has already joined, so it is not added twice. With no
    // current world it stays outside.
    if (world != nullptr && Record() == nullptr) {
        world->Registration().AddBody(*this);
    }
}

void Rigidbody::OnDisable() {
    LeaveWorld();
}

void Rigidbody::OnDestroy() {
    OnDisable();
}

// Repeats the limits of the setters, because fields written directly bypass them, and does so
// before the rebuild so that it sees the corrected values.
void Rigidbody::OnValidate() {
    _mass = std::max(_mass, MinMass);
    _drag = std::max(_drag, 0.0f);
    _angularDrag = std::max(_angularDrag, 0.0f);
    if (BodyRecord* record = Record()) {
        record->dampingStep = -1;
        World()->Builder().Rebuild(*record);
    }
}

// --- properties -----------------------------------------------------------------------------

void Rigidbody::SetMass(float mass) {
    _mass = std::max(mass, MinMass);
    if (BodyRecord* record = Record()) {
        BodyBuilder::UpdateMassProperties(*record);
        record->body->activate();
    }
}

// The body's damping is not written here: the record's dampingStep goes to -1, the same mark
// SetAngularDrag and OnValidate leave.
void Rigidbody::SetDrag(float drag) {
    _drag = std::max(drag, 0.0f);
    if (BodyRecord* record = Record()) {
        record->dampingStep = -1;
    }
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::max(drag, 0.0f);
    if (BodyRecord* record = Record()) {
        record->dampingStep = -1;
    }
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (BodyRecord* record = Record()) {
        World()->Bullet().ApplyGravityFlag(*record);
        // A sleeping body is not integrated, so without this one asleep in mid-air would stay
        // there after gravity is turned on.
        record->body->activate();
    }
}

// The live velocities are saved before the rebuild and written back afterwards only when the body
// becomes dynamic; a body turned kinematic is stopped. An unchanged flag returns early and spares
// the rebuild.
void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == _isKinematic) {
        return;
    }
    BodyRecord* record = Record();
    if (record != nullptr) {
        _velocity = FromBullet(record->body->getLinearVelocity());
        _angularVelocity = FromBullet(record->body->getAngularVelocity());
    }
    _isKinematic = kinematic;
    if (record != nullptr) {
        World()->Builder().Rebuild(*record); // new flags, new pairs
        btRigidBody& body = *record->body;
        if (kinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            body.setLinearVelocity(ToBullet(_velocity));
            body.setAngularVelocity(ToBullet(_angularVelocity));
        }
    }
}

Vector3 Rigidbody::Velocity() const {
    const BodyRecord* record = Record();
    return record != nullptr ? FromBullet(record->body->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    _velocity = velocity;
    BodyRecord* record = Record();
    // For a kinematic body the value is only stored. A dynamic one is also woken, as a sleeping
    // body would not move.
    if (record != nullptr && !_isKinematic) {
        record->body->setLinearVelocity(ToBullet(velocity));
        record->body->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    const BodyRecord* record = Record();
    return record != nullptr ? FromBullet(record->body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    _angularVelocity = velocity;
    BodyRecord* record = Record();
    if (record != nullptr && !_isKinematic) {
        record->body->setAngularVelocity(ToBullet(velocity));
        record->body->activate(true);
    }
}

// Linear velocity plus angular velocity crossed with the arm from the centre of mass: at 2 rad/s
// about +y, a point 3 m along +x adds (0, 0, -6).
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    const BodyRecord* record = Record();
    if (record == nullptr) {
        return _velocity + glm::cross(_angularVelocity, worldPoint - WorldCenterOfMass());
    }
    const btRigidBody& body = *record->body;
    // Despite its name, the Bullet call wants an offset from the centre of mass in world axes, not
    // a rotated local point.
    return FromBullet(body.getVelocityInLocalPoint(ToBullet(worldPoint) - body.getCenterOfMassPosition()));
}

// --- centre of mass -------------------------------------------------------------------------

Vector3 Rigidbody::CenterOfMass() const {
    if (const BodyRecord* record = Record()) {
        return record->com;
    }
    return _automaticCenterOfMass ? _com : _centerOfMass;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    _automaticCenterOfMass = false;
    _centerOfMass = local;
    if (BodyRecord* record = Record()) {
        World()->Builder().ApplyCenterOfMass(*record, local);
    } else {
        _com = local;
    }
}

void Rigidbody::ResetCenterOfMass() {
    _automaticCenterOfMass = true;
    if (BodyRecord* record = Record()) {
        World()->Builder().ApplyCenterOfMass(*record, BodyBuilder::ComputedCenterOfMass(*record));
    }
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    const BodyRecord* record = Record();
    // With a teleport pending the Bullet body is still at the old pose, so the centre is taken
    // through the transform instead.
    if (record != nullptr && !TeleportPending(*record)) {
        return FromBullet(record->body->getCenterOfMassPosition());
    }
    return GetTransform().TransformPoint(CenterOfMass());
}

// --- pose -----------------------------------------------------------------------------------

bool Rigidbody::TeleportPending(const BodyRecord& record) const {
    return GetTransform().Version() != record.syncedVersion;
}

Vector3 Rigidbody::Position() const {
    const BodyRecord* record = Record();
    if (record == nullptr || TeleportPending(*record)) {
        return GetTransform().Position();
    }
    const btTransform& pose = record->body->getCenterOfMassTransform();
    // Bullet's origin is the centre of mass, so the offset to it is turned into world axes and
    // taken off. With the body at (5, 3, 0), turned 90 degrees about +z, an offset of (0, 1, 0)
    // becomes (-1, 0, 0) and the object's origin is (6, 3, 0).
    return FromBullet(pose.getOrigin()) - Rotation() * record->ComOffset();
}

Quaternion Rigidbody::Rotation() const {
    const BodyRecord* record = Record();
    if (record == nullptr || TeleportPending(*record)) {
        return GetTransform().Rotation();
    }
    return glm::normalize(FromBullet(record->body->getCenterOfMassTransform().getRotation()));
}

// A second call before the move is taken replaces the first. Position and rotation are flagged
// apart, so either can be asked for alone.
void Rigidbody::MovePosition(const Vector3& position) {
    _move.position = position;
    _move.hasPosition = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    _move.rotation = rotation;
    _move.hasRotation = true;
}

Rigidbody::PendingMove Rigidbody::TakePendingMove() {
    const PendingMove move = _move;
    _move.hasPosition = false;
    _move.hasRotation = false;
    return move;
}

// --- forces ---------------------------------------------------------------------------------

void Rigidbody::AddForceInternal(const Vector3& force, const Vector3* worldPoint, ForceMode mode) {
    BodyRecord* record = Record();
    if (record == nullptr || _isKinematic || glm::any(glm::isnan(force))) {
        return;
    }
    btRigidBody& body = *record->body;
    btVector3 f = ToBullet(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Bullet takes forces and impulses, so the mass is multiplied in first: a VelocityChange
        // of 3 on a mass of 2 becomes an impulse of 6, which Bullet divides back to 3 m/s.
        f *= std::max(_mass, MinMass);
    }
    const bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    if (worldPoint != nullptr) {
        // The arm runs from the centre of mass in world axes. WorldCenterOfMass allows for a
        // pending teleport, so the arm fits the pose that callers see.
        const btVector3 arm = ToBullet(*worldPoint - WorldCenterOfMass());
        if (instant) {
            body.applyImpulse(f, arm);
        } else {
            body.applyForce(f, arm);
        }
    } else if (instant) {
        body.applyCentralImpulse(f);
    } else {
        body.applyCentralForce(f);
    }
    // Bullet's apply calls do not wake a sleeping body themselves.
    body.activate();
}

void Rigidbody::AddTorqueInternal(const Vector3& torque, ForceMode mode) {
    BodyRecord* record = Record();
    if (record == nullptr || _isKinematic || glm::any(glm::isnan(torque))) {
        return;
    }
    btRigidBody& body = *record->body;
    btVector3 t = ToBullet(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // An angular acceleration is a torque through the inertia.
        t = body.getInvInertiaTensorWorld().inverse() * t;
    }
    // A VelocityChange arrives here already multiplied by the inertia, so as an impulse it yields
    // the requested change in spin.
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) {
        body.applyTorqueImpulse(t);
    } else {
        body.applyTorque(t);
    }
    body.activate();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    AddForceInternal(force, nullptr, mode);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForceInternal(Rotation() * force, nullptr, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
    AddForceInternal(force, &worldPosition, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    AddTorqueInternal(torque, mode);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorqueInternal(Rotation() * torque, mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (Record() == nullptr || _isKinematic) {
        return;
    }
    const Vector3 target = WorldCenterOfMass();
    const float distance = glm::length(target - center);
    float strength = force;
    if (radius > 0.0f) {
        if (distance >= radius) {
            return;
        }
        // Linear falloff from the true centre: a force of 100 with radius 10 at distance 4 gives
        // 60. A radius of zero or less skips this, and with it the division.
        strength *= 1.0f - distance / radius;
    }
    // Only the direction uses the shifted centre, so the modifier tilts the push without altering
    // its strength.
    const Vector3 apparentCenter = center - Math::Up * upwardsModifier;
    Vector3 direction = Math::Normalized(target - apparentCenter);
    // The centre of mass sits on the apparent centre, which leaves no direction to push in, so up
    // is chosen.
    if (direction == Vector3(0.0f)) {
        direction = Math::Up;
    }
    AddForceInternal(direction * strength, nullptr, mode);
}

// --- sleep ---------------------------------------------------------------------------------

bool Rigidbody::IsSleeping() const {
    const BodyRecord* record = Record();
    return record != nullptr && record->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    BodyRecord* record = Record();
    if (record == nullptr || record->IsVehicle()) {
        return; // a vehicle never sleeps: its wheels push it every step
    }
    // Velocities left in place would carry on when the body wakes.
    record->body->setLinearVelocity(btVector3(0, 0, 0));
    record->body->setAngularVelocity(btVector3(0, 0, 0));
    record->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (BodyRecord* record = Record()) {
        record->body->activate(true);
    }
}

} // namespace Platform
