#include "platform/physics/Rigidbody.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastVehicle.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace Platform {

namespace {

constexpr float MinMass = 1e-6f;
// Centres of mass closer than this are the same: a marker's position read back through matrices
// every step must not rebuild the body every step.
constexpr float ComTolerance = 1e-5f;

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

// The principal inertia of a child shape turned into the body's frame (its diagonal part) and moved
// to the centre of mass.
btVector3 ChildInertia(const btCollisionShape& shape, const btTransform& child, float mass) {
    btVector3 principal(0, 0, 0);
    shape.calculateLocalInertia(mass, principal);
    const btMatrix3x3& r = child.getBasis();
    btVector3 inertia(0, 0, 0);
    for (int k = 0; k < 3; ++k) {
        float sum = 0;
        for (int j = 0; j < 3; ++j) {
            sum += r[k][j] * r[k][j] * principal[j];
        }
        inertia[k] = sum;
    }
    const btVector3& d = child.getOrigin();
    const float d2 = d.length2();
    for (int k = 0; k < 3; ++k) {
        inertia[k] += mass * (d2 - d[k] * d[k]);
    }
    return inertia;
}

} // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (_world != nullptr) {
        _world->RemoveBody(*this);
    }
}

void Rigidbody::Fields(FieldVisitor& v) {
    v("_mass", _mass);
    v("_drag", _drag);
    v("_angularDrag", _angularDrag);
    v("_useGravity", _useGravity);
    v("_isKinematic", _isKinematic);
    v("_automaticCenterOfMass", _automaticCenterOfMass);
    v("_centerOfMass", _centerOfMass);
}

void Rigidbody::OnEnable() {
    PhysicsWorld* world = PhysicsWorld::CurrentOrNull();
    if (world != nullptr && _world == nullptr) {
        world->AddBody(*this);
    }
}

void Rigidbody::OnDisable() {
    if (_world != nullptr) {
        _world->RemoveBody(*this);
    }
}

void Rigidbody::OnDestroy() {
    OnDisable();
}

void Rigidbody::OnValidate() {
    _mass = std::max(_mass, MinMass);
    _drag = std::max(_drag, 0.0f);
    _angularDrag = std::max(_angularDrag, 0.0f);
    _dampingStep = -1;
    if (_world != nullptr) {
        _world->RebuildBody(*this);
    }
}

// --- properties -----------------------------------------------------------------------------

void Rigidbody::SetMass(float mass) {
    _mass = std::max(mass, MinMass);
    if (_body) {
        UpdateMassProperties();
        _body->activate();
    }
}

void Rigidbody::SetDrag(float drag) {
    _drag = std::max(drag, 0.0f);
    _dampingStep = -1;
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::max(drag, 0.0f);
    _dampingStep = -1;
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (_body) {
        ApplyGravityFlag();
        _body->activate();
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == _isKinematic) {
        return;
    }
    if (_body) {
        _velocity = FromBullet(_body->getLinearVelocity());
        _angularVelocity = FromBullet(_body->getAngularVelocity());
    }
    _isKinematic = kinematic;
    if (_world != nullptr) {
        _world->RebuildBody(*this); // new flags, new pairs
        if (kinematic) {
            _body->setLinearVelocity(btVector3(0, 0, 0));
            _body->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            _body->setLinearVelocity(ToBullet(_velocity));
            _body->setAngularVelocity(ToBullet(_angularVelocity));
        }
    }
}

Vector3 Rigidbody::Velocity() const {
    return _body ? FromBullet(_body->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    _velocity = velocity;
    if (_body && !_isKinematic) {
        _body->setLinearVelocity(ToBullet(velocity));
        _body->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    return _body ? FromBullet(_body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    _angularVelocity = velocity;
    if (_body && !_isKinematic) {
        _body->setAngularVelocity(ToBullet(velocity));
        _body->activate(true);
    }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!_body) {
        return _velocity + glm::cross(_angularVelocity, worldPoint - WorldCenterOfMass());
    }
    return FromBullet(
        _body->getVelocityInLocalPoint(ToBullet(worldPoint) - _body->getCenterOfMassPosition()));
}

// --- centre of mass -------------------------------------------------------------------------

Vector3 Rigidbody::ComOffset() const {
    return _com * _builtScale;
}

Vector3 Rigidbody::CenterOfMass() const {
    return _body ? _com : (_automaticCenterOfMass ? _com : _centerOfMass);
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    _automaticCenterOfMass = false;
    _centerOfMass = local;
    if (_body) {
        ApplyCenterOfMass(local);
    } else {
        _com = local;
    }
}

void Rigidbody::ResetCenterOfMass() {
    _automaticCenterOfMass = true;
    if (!_body) {
        return;
    }
    float volume = 0;
    Vector3 weighted(0.0f);
    for (const Collider* collider : _solids) {
        volume += collider->_childVolume;
        weighted += collider->_childPosition * collider->_childVolume;
    }
    const Vector3 computed = volume > 0.0f ? weighted / volume : Vector3(0.0f);
    const Vector3& s = _builtScale;
    ApplyCenterOfMass(Vector3(s.x != 0.0f ? computed.x / s.x : 0.0f, s.y != 0.0f ? computed.y / s.y : 0.0f,
                              s.z != 0.0f ? computed.z / s.z : 0.0f));
}

void Rigidbody::ApplyCenterOfMass(const Vector3& local) {
    if (glm::length(local - _com) < ComTolerance) {
        return;
    }
    const Vector3 oldOffset = ComOffset();
    _com = local;
    if (!_compound && !_solids.empty()) {
        _world->RebuildBody(*this); // a lone shape needs a compound to sit off its centre
        return;
    }
    const Vector3 shift = ComOffset() - oldOffset;
    if (_compound) {
        for (int i = 0; i < _compound->getNumChildShapes(); ++i) {
            btTransform child = _compound->getChildTransform(i);
            child.setOrigin(child.getOrigin() - ToBullet(shift));
            _compound->updateChildTransform(i, child, false);
        }
        _compound->recalculateLocalAabb();
    }
    btTransform pose = _body->getCenterOfMassTransform();
    const btVector3 worldShift = pose.getBasis() * ToBullet(shift);
    const btVector3 velocity = _body->getLinearVelocity() + _body->getAngularVelocity().cross(worldShift);
    pose.setOrigin(pose.getOrigin() + worldShift);
    _body->setCenterOfMassTransform(pose);
    _body->setInterpolationWorldTransform(pose);
    if (!_isKinematic) {
        _body->setLinearVelocity(velocity);
    }
    UpdateMassProperties();
    for (HingeJoint* joint : _joints) {
        joint->ShiftBodyFrame(*this, shift);
    }
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    if (_body && !TeleportPending()) {
        return FromBullet(_body->getCenterOfMassPosition());
    }
    return GetTransform().TransformPoint(CenterOfMass());
}

void Rigidbody::UpdateMassProperties() {
    const float mass = _isKinematic ? 0.0f : std::max(_mass, MinMass);
    btVector3 inertia(0, 0, 0);
    if (!_isKinematic) {
        if (_solids.empty()) {
            inertia = btVector3(1, 1, 1) * (mass / 6.0f); // a unit cube
        } else {
            float volume = 0;
            for (const Collider* collider : _solids) {
                volume += collider->_childVolume;
            }
            const Vector3 offset = ComOffset();
            const float count = static_cast<float>(_solids.size());
            for (const Collider* collider : _solids) {
                if (!collider->_shape) {
                    continue;
                }
                const float share = volume > 0.0f ? collider->_childVolume / volume : 1.0f / count;
                const btTransform child(ToBullet(collider->_childRotation),
                                        ToBullet(collider->_childPosition - offset));
                inertia += ChildInertia(*collider->_shape, child, mass * share);
            }
        }
    }
    const int flags = _body->getCollisionFlags();
    _body->setMassProps(mass, inertia);
    // Bullet marks massless bodies static; kinematic ones must stay kinematic.
    _body->setCollisionFlags(_isKinematic ? (flags & ~btCollisionObject::CF_STATIC_OBJECT)
                                          : _body->getCollisionFlags());
    _body->updateInertiaTensor();
}

Collider* Rigidbody::SolidColliderAt(int childIndex) const {
    if (_solids.empty()) {
        return nullptr;
    }
    if (!_compound) {
        return _solids[0];
    }
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= _solids.size()) {
        return nullptr;
    }
    return _solids[static_cast<std::size_t>(childIndex)];
}

// --- pose -----------------------------------------------------------------------------------

bool Rigidbody::TeleportPending() const {
    return GetTransform().Version() != _syncedVersion;
}

Vector3 Rigidbody::Position() const {
    if (!_body || TeleportPending()) {
        return GetTransform().Position();
    }
    const btTransform& pose = _body->getCenterOfMassTransform();
    return FromBullet(pose.getOrigin()) - Rotation() * ComOffset();
}

Quaternion Rigidbody::Rotation() const {
    if (!_body || TeleportPending()) {
        return GetTransform().Rotation();
    }
    return glm::normalize(FromBullet(_body->getCenterOfMassTransform().getRotation()));
}

void Rigidbody::MovePosition(const Vector3& position) {
    _movePosition = position;
    _hasMovePosition = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    _moveRotation = rotation;
    _hasMoveRotation = true;
}

// --- forces ---------------------------------------------------------------------------------

void Rigidbody::AddForceInternal(const Vector3& force, const Vector3* worldPoint, ForceMode mode) {
    if (!_body || _isKinematic || glm::any(glm::isnan(force))) {
        return;
    }
    btVector3 f = ToBullet(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        f *= std::max(_mass, MinMass);
    }
    const bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    if (worldPoint != nullptr) {
        const btVector3 arm = ToBullet(*worldPoint - WorldCenterOfMass());
        if (instant) {
            _body->applyImpulse(f, arm);
        } else {
            _body->applyForce(f, arm);
        }
    } else if (instant) {
        _body->applyCentralImpulse(f);
    } else {
        _body->applyCentralForce(f);
    }
    _body->activate();
}

void Rigidbody::AddTorqueInternal(const Vector3& torque, ForceMode mode) {
    if (!_body || _isKinematic || glm::any(glm::isnan(torque))) {
        return;
    }
    btVector3 t = ToBullet(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // An angular acceleration is a torque through the inertia.
        t = _body->getInvInertiaTensorWorld().inverse() * t;
    }
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) {
        _body->applyTorqueImpulse(t);
    } else {
        _body->applyTorque(t);
    }
    _body->activate();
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
    if (!_body || _isKinematic) {
        return;
    }
    const Vector3 target = WorldCenterOfMass();
    const float distance = glm::length(target - center);
    float strength = force;
    if (radius > 0.0f) {
        if (distance >= radius) {
            return;
        }
        strength *= 1.0f - distance / radius;
    }
    const Vector3 apparentCenter = center - Math::Up * upwardsModifier;
    Vector3 direction = Math::Normalized(target - apparentCenter);
    if (direction == Vector3(0.0f)) {
        direction = Math::Up;
    }
    AddForceInternal(direction * strength, nullptr, mode);
}

// --- sleep ----------------------------------------------------------------------------------

bool Rigidbody::IsSleeping() const {
    return _body && _body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!_body || _vehicle) {
        return; // a vehicle never sleeps: its wheels push it every step
    }
    _body->setLinearVelocity(btVector3(0, 0, 0));
    _body->setAngularVelocity(btVector3(0, 0, 0));
    _body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (_body) {
        _body->activate(true);
    }
}

// --- helpers for the world ------------------------------------------------------------------

void Rigidbody::ApplyDamping(float fixedDeltaTime) {
    if (_body) {
        _body->setDamping(BulletDamping(_drag, fixedDeltaTime), BulletDamping(_angularDrag, fixedDeltaTime));
    }
    _dampingStep = fixedDeltaTime;
}

void Rigidbody::ApplyGravityFlag() {
    if (!_body || _world == nullptr) {
        return;
    }
    if (_useGravity && !_isKinematic) {
        _body->setFlags(_body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        _body->setGravity(ToBullet(_world->Gravity()));
    } else {
        _body->setFlags(_body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        _body->setGravity(btVector3(0, 0, 0));
    }
}

} // namespace Platform
