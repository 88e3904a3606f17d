#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletAllocator.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactEvents.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PairFilter.h"
#include "platform/physics/RayHitCallback.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <stdexcept>

namespace Platform {

namespace {

PhysicsWorld* g_current = nullptr;

// What a Bullet object's user pointer points at.
constexpr int BodyObject = 1;     // a Rigidbody: its compound holds its solid colliders
constexpr int ColliderObject = 2; // a Collider with an object of its own: static, or a trigger

// Bullet's defaults (0.8 m/s) would put slowly sliding bodies to sleep.
constexpr float SleepLinearVelocity = 0.1f;
constexpr float SleepAngularVelocity = 0.1f;
constexpr float MinMass = 1e-6f;

int Depth(const Transform& transform) {
    int depth = 0;
    for (const Transform* t = transform.Parent(); t != nullptr; t = t->Parent()) {
        ++depth;
    }
    return depth;
}

bool SameScale(const Vector3& a, const Vector3& b) {
    return a == b;
}

} // namespace

// --- the world ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : _settings(settings) {
    BulletAllocator::Install();
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get());
    _world->setGravity(ToBullet(_settings.Gravity()));
    // Overlap is always removed by split impulses, never by extra velocity: contact impulses then
    // measure only the collision (a box landing at v reports about m·v, a resting one m·g·dt).
    _world->getSolverInfo().m_splitImpulse = 1;
    _world->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
    // Static colliders are kept asleep and their bounds updated only when they move.
    _world->setForceUpdateAllAabbs(false);
    _pairFilter = std::make_unique<PairFilter>();
    _world->getPairCache()->setOverlapFilterCallback(_pairFilter.get());
    _emptyShape = std::make_unique<btEmptyShape>();
    _rayCallback = std::make_unique<RayHitCallback>();
    _events = std::make_unique<ContactEvents>();
    _bodies.reserve(256);
    _colliders.reserve(1024);
    _joints.reserve(64);
    _scratchColliders.reserve(64);
    _previous = g_current;
    g_current = this;
}

PhysicsWorld::~PhysicsWorld() {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->RemoveModule(*this);
    }
    _events->Clear();
    // Components may outlive the world: cut every tie so that none of them calls into it later.
    for (HingeJoint* joint : _joints) {
        if (joint->_constraint) {
            _world->removeConstraint(joint->_constraint.get());
            joint->_constraint.reset();
        }
        joint->_bodyA = nullptr;
        joint->_bodyB = nullptr;
        joint->_world = nullptr;
    }
    for (Rigidbody* body : _bodies) {
        if (body->_vehicle) {
            for (WheelCollider* wheel : body->_vehicle->Wheels()) {
                wheel->_wheelIndex = -1;
            }
        }
        RemoveBodyFromBullet(*body);
        body->_joints.clear();
        body->_solids.clear();
        body->_triggers.clear();
    }
    for (Collider* collider : _colliders) {
        RemoveColliderObject(*collider);
    }
    for (Rigidbody* body : _bodies) {
        body->_vehicle.reset();
        body->_body.reset();
        body->_compound.reset();
        body->_world = nullptr;
    }
    for (Collider* collider : _colliders) {
        collider->_shape.reset();
        collider->_body = nullptr;
        collider->_childIndex = -1;
        collider->_serial = 0;
        collider->_world = nullptr;
    }
    _world.reset();
    if (g_current == this) {
        g_current = _previous;
    }
}

PhysicsWorld& PhysicsWorld::Current() {
    if (g_current == nullptr) {
        throw std::logic_error("No physics world exists: create a Platform::PhysicsWorld first");
    }
    return *g_current;
}

PhysicsWorld* PhysicsWorld::CurrentOrNull() {
    return g_current;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (object == nullptr) {
        return nullptr;
    }
    switch (object->getUserIndex()) {
    case BodyObject:
        return static_cast<Rigidbody*>(object->getUserPointer())->SolidColliderAt(childIndex);
    case ColliderObject:
        return static_cast<Collider*>(object->getUserPointer());
    default:
        return nullptr;
    }
}

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* object) {
    if (object == nullptr || object->getUserIndex() != BodyObject) {
        return nullptr;
    }
    return static_cast<Rigidbody*>(object->getUserPointer());
}

void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
    _settings = settings;
    SetGravity(settings.Gravity());
    RefilterAll();
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    _settings.SetLayersCollide(a, b, collide);
    RefilterAll();
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    _settings.SetGravity(gravity);
    _world->setGravity(ToBullet(gravity));
    // Bullet only tells awake bodies.
    for (Rigidbody* body : _bodies) {
        body->ApplyGravityFlag();
    }
}

void PhysicsWorld::RefilterAll() {
    for (Rigidbody* body : _bodies) {
        if (body->_body && body->_body->getBroadphaseHandle() != nullptr) {
            RemoveBodyFromBullet(*body);
            AddBodyToBullet(*body);
            body->_body->activate(true);
        }
    }
    for (Collider* collider : _colliders) {
        if (collider->_object && collider->_object->getBroadphaseHandle() != nullptr) {
            RemoveColliderObject(*collider);
            AddColliderObject(*collider);
        }
    }
}

// --- queries --------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, std::uint32_t layerMask) {
    const float length = glm::length(direction);
    if (!(length > 1e-6f) || !(maxDistance > 0.0f) || glm::any(glm::isnan(origin)) ||
        !std::isfinite(length)) {
        return false;
    }
    const float distance = std::min(maxDistance, MaxRayDistance);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction / length * distance);
    _rayCallback->Reset(from, to, layerMask);
    _world->rayTest(from, to, *_rayCallback);
    if (!_rayCallback->hasHit()) {
        return false;
    }
    hit.point = FromBullet(_rayCallback->HitPoint());
    hit.normal = FromBullet(_rayCallback->HitNormal());
    hit.distance = _rayCallback->m_closestHitFraction * distance;
    hit.collider = _rayCallback->HitCollider();
    hit.rigidbody = hit.collider->AttachedRigidbody();
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

// --- the step -------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
    if (!(fixedDeltaTime > 0.0f)) {
        return;
    }
    SyncToBullet(fixedDeltaTime);
    _world->stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    WriteBack();
    ++_stepCount;
    _events->Gather(*_dispatcher);
    _events->Deliver();
}

void PhysicsWorld::SyncToBullet(float dt) {
    if (_hasPendingJoints) {
        BuildPendingJoints();
    }
    _maxBodyDepth = 0;
    for (Rigidbody* body : _bodies) {
        Transform& transform = body->GetTransform();
        body->_depth = Depth(transform);
        _maxBodyDepth = std::max(_maxBodyDepth, body->_depth);
        if (body->GetGameObject().Layer() != body->_syncedLayer) {
            RemoveBodyFromBullet(*body);
            AddBodyToBullet(*body);
            body->_body->activate(true); // what held it up may be gone
        }
        bool rebuild = false;
        if (transform.Version() != body->_syncedVersion &&
            !SameScale(transform.LossyScale(), body->_builtScale)) {
            rebuild = true;
        }
        for (const Collider* solid : body->_solids) {
            if (solid->GetTransform().Version() - transform.Version() != solid->_relativeVersion) {
                rebuild = true; // a collider moved within its body
                break;
            }
        }
        if (rebuild) {
            RebuildBody(*body);
        } else if (transform.Version() != body->_syncedVersion) {
            SetBodyPoseFromTransform(*body, true);
        }
        if (body->_hasMovePosition || body->_hasMoveRotation) {
            const btTransform& current = body->_body->getCenterOfMassTransform();
            const Quaternion rotation = body->_hasMoveRotation ? glm::normalize(body->_moveRotation)
                                                               : FromBullet(current.getRotation());
            const Vector3 position = body->_hasMovePosition ? body->_movePosition : body->Position();
            const btTransform target(ToBullet(rotation), ToBullet(position + rotation * body->ComOffset()));
            body->_body->setCenterOfMassTransform(target);
            if (body->_isKinematic) {
                body->_movedKinematically = true; // Bullet sweeps from the old pose
            }
            body->_body->activate(true);
            body->_hasMovePosition = false;
            body->_hasMoveRotation = false;
        }
        if (body->_isKinematic && body->_body->getBroadphaseHandle() == nullptr) {
            body->_body->saveKinematicState(dt); // Bullet does this only for bodies it holds
        }
        if (body->_dampingStep != dt) {
            body->ApplyDamping(dt);
        }
        body->_preStepVelocity = FromBullet(body->_body->getLinearVelocity());
    }
    for (Collider* collider : _colliders) {
        if (!collider->_object || collider->_object->getBroadphaseHandle() == nullptr) {
            continue;
        }
        if (collider->GetGameObject().Layer() != collider->_syncedLayer) {
            RemoveColliderObject(*collider);
            AddColliderObject(*collider);
        }
        Transform& transform = collider->GetTransform();
        if (transform.Version() == collider->_syncedVersion) {
            continue;
        }
        if (!SameScale(transform.LossyScale(), collider->_shapeScale)) {
            RebuildCollider(*collider);
        } else {
            PlaceColliderObject(*collider);
        }
    }
    SyncVehicles(dt);
    for (HingeJoint* joint : _joints) {
        if (joint->_constraint && joint->_useLimits && joint->_limits.bounciness > 0.0f) {
            joint->ApplyLimits();
        }
    }
}

void PhysicsWorld::SyncVehicles(float dt) {
    // Wheels push before the step rather than as a Bullet action after it: the solver then sees
    // the suspension together with the contacts, and a vehicle at rest reads zero velocity.
    for (Rigidbody* body : _bodies) {
        if (body->_vehicle) {
            body->_vehicle->Prepare(dt, _settings.CollisionMask(body->GetGameObject().Layer()));
            body->_vehicle->updateVehicle(dt);
        }
    }
}

void PhysicsWorld::WriteBack() {
    // Parents first, so that a child body's world pose is not moved again by its parent's.
    for (int depth = 0; depth <= _maxBodyDepth; ++depth) {
        for (Rigidbody* body : _bodies) {
            if (body->_depth != depth) {
                continue;
            }
            Transform& transform = body->GetTransform();
            bool write = false;
            if (body->_isKinematic) {
                write = body->_movedKinematically;
                body->_movedKinematically = false;
            } else {
                write = body->_body->isActive() || transform.Version() != body->_syncedVersion;
            }
            if (!write) {
                continue;
            }
            const btTransform& pose = body->_body->getCenterOfMassTransform();
            const Quaternion rotation = glm::normalize(FromBullet(pose.getRotation()));
            const Vector3 position = FromBullet(pose.getOrigin()) - rotation * body->ComOffset();
            transform.SetPositionAndRotation(position, rotation);
            body->_syncedVersion = transform.Version();
        }
    }
}

// --- bodies ---------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& body) {
    body._world = this;
    body._worldIndex = _bodies.size();
    _bodies.push_back(&body);

    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, _emptyShape.get());
    body._body = std::make_unique<btRigidBody>(info);
    body._body->setUserPointer(&body);
    body._body->setUserIndex(BodyObject);
    body._body->setSleepingThresholds(SleepLinearVelocity, SleepAngularVelocity);

    // Colliders and wheels below that now belong to this body leave their old owner.
    _scratchColliders.clear();
    body.GetGameObject().GetComponentsInChildren<Collider>(_scratchColliders, false);
    Rigidbody* previousOwner = nullptr;
    for (Collider* collider : _scratchColliders) {
        if (collider->_world != this || collider->_body == &body ||
            FindBodyFor(*collider, nullptr) != &body) {
            continue;
        }
        if (collider->_body != nullptr && collider->_childIndex >= 0) {
            previousOwner = collider->_body;
        }
        DetachCollider(*collider, false);
        AttachCollider(*collider, &body);
    }
    if (previousOwner != nullptr) {
        RebuildBody(*previousOwner);
    }
    RebuildBody(body);
    if (!body._isKinematic) {
        body._body->setLinearVelocity(ToBullet(body._velocity));
        body._body->setAngularVelocity(ToBullet(body._angularVelocity));
    }
    BuildPendingJoints();
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    DestroyJointsOf(body);
    if (body._body) {
        body._velocity = FromBullet(body._body->getLinearVelocity());
        body._angularVelocity = FromBullet(body._body->getAngularVelocity());
    }
    RemoveBodyFromBullet(body);

    // Its colliders go to the next body up, or become static.
    _scratchColliders.clear();
    _scratchColliders.insert(_scratchColliders.end(), body._solids.begin(), body._solids.end());
    _scratchColliders.insert(_scratchColliders.end(), body._triggers.begin(), body._triggers.end());
    if (body._vehicle) {
        _scratchColliders.insert(_scratchColliders.end(), body._vehicle->Wheels().begin(),
                                 body._vehicle->Wheels().end());
    }
    for (Collider* collider : _scratchColliders) {
        DetachCollider(*collider, false);
    }
    body._solids.clear();
    body._triggers.clear();
    body._vehicle.reset();
    Rigidbody* heir = nullptr;
    for (Collider* collider : _scratchColliders) {
        Rigidbody* next = FindBodyFor(*collider, &body);
        AttachCollider(*collider, next);
        if (next != nullptr && collider->_childIndex >= 0) {
            heir = next;
        }
    }
    if (heir != nullptr) {
        RebuildBody(*heir);
    }

    body._body.reset();
    body._compound.reset();
    const std::size_t index = body._worldIndex;
    _bodies[index] = _bodies.back();
    _bodies[index]->_worldIndex = index;
    _bodies.pop_back();
    body._world = nullptr;
}

Rigidbody* PhysicsWorld::FindBodyFor(const Collider& collider, const Rigidbody* skip) const {
    if (!collider.CanBeInRigidbody()) {
        return nullptr;
    }
    for (const Transform* t = &collider.GetTransform(); t != nullptr; t = t->Parent()) {
        Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>();
        if (body != nullptr && body != skip && body->_world == this && body->_body) {
            return body;
        }
    }
    return nullptr;
}

void PhysicsWorld::RemoveBodyFromBullet(Rigidbody& body) {
    if (body._body && body._body->getBroadphaseHandle() != nullptr) {
        _world->removeRigidBody(body._body.get());
    }
}

void PhysicsWorld::AddBodyToBullet(Rigidbody& body) {
    const int layer = body.GetGameObject().Layer();
    body._syncedLayer = layer;
    const bool solid = !body._solids.empty();
    if (!solid && body._isKinematic && body._joints.empty()) {
        // Nothing in Bullet would ever touch it (its triggers are objects of their own): keeping
        // it out spares the broadphase a moving proxy per kinematic trigger carrier.
        return;
    }
    const int group = solid ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
    const int mask = solid ? static_cast<int>(_settings.CollisionMask(layer)) : 0;
    _world->addRigidBody(body._body.get(), group, mask);
    body.ApplyGravityFlag();
}

void PhysicsWorld::EnsureInBullet(Rigidbody& body) {
    if (body._body && body._body->getBroadphaseHandle() == nullptr) {
        AddBodyToBullet(body);
    }
}

void PhysicsWorld::SetBodyPoseFromTransform(Rigidbody& body, bool teleport) {
    Transform& transform = body.GetTransform();
    const Quaternion rotation = transform.Rotation();
    const btTransform pose(ToBullet(rotation), ToBullet(transform.Position() + rotation * body.ComOffset()));
    body._body->setCenterOfMassTransform(pose);
    if (teleport) {
        body._body->setInterpolationWorldTransform(pose);
    }
    if (body._body->getBroadphaseHandle() != nullptr) {
        body._body->activate(true);
    }
    body._syncedVersion = transform.Version();
}

void PhysicsWorld::RebuildBody(Rigidbody& body) {
    RemoveBodyFromBullet(body);
    // Nothing may point at the old compound while the colliders' shapes are rebuilt.
    std::unique_ptr<btCompoundShape> oldCompound = std::move(body._compound);
    body._body->setCollisionShape(_emptyShape.get());
    oldCompound.reset();

    Transform& transform = body.GetTransform();
    const Vector3 oldOffset = body.ComOffset();
    const Vector3 scale = transform.LossyScale();
    body._builtScale = scale;
    const Vector3 origin = transform.Position();
    const Quaternion toLocal = glm::inverse(transform.Rotation());

    // Each collider's place in the object's unscaled frame, and its share of the volume.
    float volume = 0;
    Vector3 weighted(0.0f);
    for (std::size_t i = 0; i < body._solids.size(); ++i) {
        Collider& collider = *body._solids[i];
        collider._childIndex = static_cast<int>(i);
        const Transform& t = collider.GetTransform();
        const Vector3 colliderScale = t.LossyScale();
        if (!collider._shape || collider._shapeDirty || !SameScale(colliderScale, collider._shapeScale)) {
            collider.BuildShape(colliderScale);
        }
        collider._childPosition = toLocal * (t.TransformPoint(collider._center) - origin);
        collider._childRotation = glm::normalize(toLocal * t.Rotation());
        collider._childVolume = collider._shape ? collider.Volume(colliderScale) : 0.0f;
        collider._relativeVersion = t.Version() - transform.Version();
        volume += collider._childVolume;
        weighted += collider._childPosition * collider._childVolume;
    }
    if (body._automaticCenterOfMass) {
        const Vector3 computed = volume > 0.0f ? weighted / volume : Vector3(0.0f);
        body._com = Vector3(scale.x != 0.0f ? computed.x / scale.x : 0.0f,
                            scale.y != 0.0f ? computed.y / scale.y : 0.0f,
                            scale.z != 0.0f ? computed.z / scale.z : 0.0f);
    } else {
        body._com = body._centerOfMass;
    }
    const Vector3 offset = body.ComOffset();

    // One collider sitting on the centre of mass needs no compound.
    btCollisionShape* shape = _emptyShape.get();
    if (body._solids.size() == 1 && body._solids[0]->_shape &&
        glm::length(body._solids[0]->_childPosition - offset) < 1e-6f &&
        std::abs(std::abs(body._solids[0]->_childRotation.w) - 1.0f) < 1e-7f) {
        shape = body._solids[0]->_shape.get();
    } else if (!body._solids.empty()) {
        // Small compounds are faster without a tree of their children, and pairs with them then
        // allocate less when they form.
        const bool tree = body._solids.size() > 8;
        body._compound = std::make_unique<btCompoundShape>(tree, static_cast<int>(body._solids.size()));
        for (Collider* collider : body._solids) {
            const btTransform child(ToBullet(collider->_childRotation),
                                    ToBullet(collider->_childPosition - offset));
            body._compound->addChildShape(child,
                                          collider->_shape ? collider->_shape.get() : _emptyShape.get());
        }
        shape = body._compound.get();
    }
    body._body->setCollisionShape(shape);
    body.UpdateMassProperties();

    int flags = body._body->getCollisionFlags();
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (body._isKinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (body._solids.empty()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    body._body->setCollisionFlags(flags);
    SetBodyPoseFromTransform(body, true);
    body._depth = Depth(transform);
    body._dampingStep = -1;
    if (body._vehicle) {
        body._body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body._body->forceActivationState(ACTIVE_TAG);
    }
    AddBodyToBullet(body);

    const Vector3 shift = offset - oldOffset;
    if (shift != Vector3(0.0f)) {
        for (HingeJoint* joint : body._joints) {
            joint->ShiftBodyFrame(body, shift);
        }
    }
}

// --- colliders ------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    collider._world = this;
    collider._serial = ++_nextSerial;
    collider._worldIndex = _colliders.size();
    _colliders.push_back(&collider);
    Rigidbody* body = FindBodyFor(collider, nullptr);
    if (!collider.IsWheel() && !(body != nullptr && !collider._isTrigger)) {
        collider.BuildShape(collider.GetTransform().LossyScale());
    }
    AttachCollider(collider, body);
    if (body != nullptr && collider._childIndex >= 0) {
        RebuildBody(*body);
    }
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    Rigidbody* body = collider._childIndex >= 0 ? collider._body : nullptr;
    DetachCollider(collider, false);
    if (body != nullptr) {
        RebuildBody(*body);
    }
    collider._shape.reset();
    const std::size_t index = collider._worldIndex;
    _colliders[index] = _colliders.back();
    _colliders[index]->_worldIndex = index;
    _colliders.pop_back();
    collider._serial = 0;
    collider._world = nullptr;
}

void PhysicsWorld::RebuildCollider(Collider& collider) {
    if (collider.IsWheel()) {
        return; // wheels read their settings every step
    }
    if (collider._childIndex >= 0) {
        collider._shapeDirty = true;
        RebuildBody(*collider._body);
        return;
    }
    RemoveColliderObject(collider);
    collider.BuildShape(collider.GetTransform().LossyScale());
    AddColliderObject(collider);
}

void PhysicsWorld::AttachCollider(Collider& collider, Rigidbody* body) {
    collider._body = body;
    if (collider.IsWheel()) {
        AttachWheel(static_cast<WheelCollider&>(collider), body);
        return;
    }
    if (body != nullptr && !collider._isTrigger) {
        collider._object.reset(); // a compound child has no object of its own
        collider._childIndex = static_cast<int>(body->_solids.size());
        body->_solids.push_back(&collider);
        return; // the caller rebuilds the body
    }
    if (body != nullptr) {
        body->_triggers.push_back(&collider);
    }
    if (!collider._shape) {
        collider.BuildShape(collider.GetTransform().LossyScale());
    }
    AddColliderObject(collider);
}

void PhysicsWorld::DetachCollider(Collider& collider, bool rebuild) {
    Rigidbody* body = collider._body;
    if (collider.IsWheel()) {
        DetachWheel(static_cast<WheelCollider&>(collider));
    } else if (collider._childIndex >= 0 && body != nullptr) {
        std::erase(body->_solids, &collider);
        collider._childIndex = -1;
        if (rebuild) {
            RebuildBody(*body);
        }
    } else {
        RemoveColliderObject(collider);
        if (body != nullptr) {
            std::erase(body->_triggers, &collider);
        }
    }
    collider._body = nullptr;
}

void PhysicsWorld::AddColliderObject(Collider& collider) {
    if (!collider._shape) {
        return;
    }
    if (!collider._object) {
        collider._object = std::make_unique<btCollisionObject>();
    }
    btCollisionObject& object = *collider._object;
    object.setCollisionShape(collider._shape.get());
    object.setUserPointer(&collider);
    object.setUserIndex(ColliderObject);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider._isTrigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object.setCollisionFlags(flags);
    const int layer = collider.GetGameObject().Layer();
    collider._syncedLayer = layer;
    // Static colliders sleep: Bullet then skips them until something awake comes near. Triggers
    // that ride on a body stay awake so that they meet static colliders too.
    object.forceActivationState(collider._body != nullptr ? ACTIVE_TAG : ISLAND_SLEEPING);
    PlaceColliderObject(collider);
    _world->addCollisionObject(&object, static_cast<int>(1u << static_cast<unsigned>(layer)),
                               static_cast<int>(_settings.CollisionMask(layer)));
}

void PhysicsWorld::RemoveColliderObject(Collider& collider) {
    if (collider._object && collider._object->getBroadphaseHandle() != nullptr) {
        _world->removeCollisionObject(collider._object.get());
    }
}

void PhysicsWorld::PlaceColliderObject(Collider& collider) {
    Transform& transform = collider.GetTransform();
    const btTransform pose(ToBullet(transform.Rotation()),
                           ToBullet(transform.TransformPoint(collider._center)));
    btCollisionObject& object = *collider._object;
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    if (object.getBroadphaseHandle() != nullptr && !object.isActive()) {
        _world->updateSingleAabb(&object);
    }
    collider._syncedVersion = transform.Version();
}

// --- wheels ---------------------------------------------------------------------------------

void PhysicsWorld::AttachWheel(WheelCollider& wheel, Rigidbody* body) {
    wheel._body = body;
    if (body == nullptr) {
        return;
    }
    if (!body->_vehicle) {
        body->_vehicle = std::make_unique<RaycastVehicle>(*body->_body, *_world);
        // Bullet's vehicle pushes its body every step; a sleeping body would hoard those pushes.
        body->_body->forceActivationState(DISABLE_DEACTIVATION);
    }
    body->_vehicle->AddWheel(wheel);
}

void PhysicsWorld::DetachWheel(WheelCollider& wheel) {
    Rigidbody* body = wheel._body;
    if (body != nullptr && body->_vehicle) {
        body->_vehicle->RemoveWheel(wheel);
        if (body->_vehicle->Empty()) {
            body->_vehicle.reset();
            if (body->_body) {
                body->_body->forceActivationState(ACTIVE_TAG);
            }
        }
    }
    wheel._wheelIndex = -1;
    wheel._body = nullptr;
}

// --- joints ---------------------------------------------------------------------------------

void PhysicsWorld::AddJoint(HingeJoint& joint) {
    joint._world = this;
    joint._worldIndex = _joints.size();
    _joints.push_back(&joint);
    joint.Rebuild();
    if (!joint._constraint) {
        _hasPendingJoints = true;
    }
}

void PhysicsWorld::RemoveJoint(HingeJoint& joint) {
    joint.DestroyConstraint();
    const std::size_t index = joint._worldIndex;
    _joints[index] = _joints.back();
    _joints[index]->_worldIndex = index;
    _joints.pop_back();
    joint._world = nullptr;
}

void PhysicsWorld::DestroyJointsOf(Rigidbody& body) {
    while (!body._joints.empty()) {
        body._joints.back()->DestroyConstraint();
        _hasPendingJoints = true;
    }
}

void PhysicsWorld::BuildPendingJoints() {
    bool pending = false;
    for (std::size_t i = 0; i < _joints.size(); ++i) {
        HingeJoint& joint = *_joints[i];
        if (!joint._constraint) {
            joint.Rebuild();
            pending = pending || !joint._constraint;
        }
    }
    _hasPendingJoints = pending;
}

} // namespace Platform
