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
#include "platform/physics/PhysicsRecords.h"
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
std::vector<PhysicsWorld*> g_worlds; // every live world, for handles to find theirs

// What a Bullet object's user pointer points at.
constexpr int BodyObject = 1;     // a BodyRecord: its compound holds its solid colliders
constexpr int ColliderObject = 2; // a ColliderRecord with an object of its own: static, or a trigger

// Bullet's defaults (0.8 m/s) would put slowly sliding bodies to sleep.
constexpr float SleepLinearVelocity = 0.1f;
constexpr float SleepAngularVelocity = 0.1f;
constexpr float MinMass = 1e-6f;
// Centres of mass closer than this are the same: a marker's position read back through matrices
// every step must not rebuild the body every step.
constexpr float ComTolerance = 1e-5f;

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

std::uint32_t PhysicsWorld::_nextId = 0;

// --- the world ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : _id(++_nextId), _settings(settings) {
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
    _records = std::make_unique<PhysicsRecords>(_id);
    _scratchColliders.reserve(64);
    _scratchRecords.reserve(64);
    g_worlds.push_back(this);
    _previous = g_current;
    g_current = this;
}

PhysicsWorld::~PhysicsWorld() {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->RemoveModule(*this);
    }
    // From here on no component's handle finds this world.
    std::erase(g_worlds, this);
    _events->Clear();
    // Bullet lets go of the constraints and objects before the records that own them go.
    for (JointRecord* joint : _records->Joints()) {
        if (joint->IsBuilt()) {
            _world->removeConstraint(joint->constraint.get());
        }
    }
    _world.reset();
    _records.reset();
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

PhysicsWorld* PhysicsWorld::Find(std::uint32_t id) {
    if (id == 0) {
        return nullptr;
    }
    for (PhysicsWorld* world : g_worlds) {
        if (world->_id == id) {
            return world;
        }
    }
    return nullptr;
}

BodyRecord* PhysicsWorld::FindBody(const PhysicsHandle& handle) {
    PhysicsWorld* world = Find(handle.world);
    return world != nullptr ? world->_records->FindBody(handle) : nullptr;
}

ColliderRecord* PhysicsWorld::FindCollider(const PhysicsHandle& handle) {
    PhysicsWorld* world = Find(handle.world);
    return world != nullptr ? world->_records->FindCollider(handle) : nullptr;
}

JointRecord* PhysicsWorld::FindJoint(const PhysicsHandle& handle) {
    PhysicsWorld* world = Find(handle.world);
    return world != nullptr ? world->_records->FindJoint(handle) : nullptr;
}

BodyRecord* PhysicsWorld::RecordOf(const Rigidbody& body) const {
    BodyRecord* record = body.Record();
    return record != nullptr && record->handle.world == _id ? record : nullptr;
}

ColliderRecord* PhysicsWorld::RecordOf(const Collider& collider) const {
    ColliderRecord* record = collider.Record();
    return record != nullptr && record->handle.world == _id ? record : nullptr;
}

JointRecord* PhysicsWorld::RecordOf(const HingeJoint& joint) const {
    JointRecord* record = joint.Record();
    return record != nullptr && record->handle.world == _id ? record : nullptr;
}

std::size_t PhysicsWorld::BodyCount() const {
    return _records->Bodies().size();
}

std::size_t PhysicsWorld::ColliderCount() const {
    return _records->Colliders().size();
}

ColliderRecord* PhysicsWorld::ColliderRecordOf(const btCollisionObject* object, int childIndex) {
    if (object == nullptr) {
        return nullptr;
    }
    switch (object->getUserIndex()) {
    case BodyObject:
        return static_cast<BodyRecord*>(object->getUserPointer())->SolidAt(childIndex);
    case ColliderObject:
        return static_cast<ColliderRecord*>(object->getUserPointer());
    default:
        return nullptr;
    }
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    const ColliderRecord* record = ColliderRecordOf(object, childIndex);
    return record != nullptr ? record->owner : nullptr;
}

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* object) {
    if (object == nullptr || object->getUserIndex() != BodyObject) {
        return nullptr;
    }
    return static_cast<BodyRecord*>(object->getUserPointer())->owner;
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
    for (BodyRecord* body : _records->Bodies()) {
        ApplyGravityFlag(*body);
    }
}

void PhysicsWorld::ApplyGravityFlag(BodyRecord& record) {
    btRigidBody& body = *record.body;
    const Rigidbody& owner = *record.owner;
    if (owner.UseGravity() && !owner.IsKinematic()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBullet(Gravity()));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::RefilterAll() {
    for (BodyRecord* body : _records->Bodies()) {
        if (body->IsInBullet()) {
            RemoveBodyFromBullet(*body);
            AddBodyToBullet(*body);
            body->body->activate(true);
        }
    }
    for (ColliderRecord* collider : _records->Colliders()) {
        if (collider->HasObjectInBullet()) {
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
    for (BodyRecord* body : _records->Bodies()) {
        SyncBody(*body, dt);
    }
    for (ColliderRecord* collider : _records->Colliders()) {
        if (!collider->HasObjectInBullet()) {
            continue;
        }
        if (collider->owner->GetGameObject().Layer() != collider->syncedLayer) {
            RemoveColliderObject(*collider);
            AddColliderObject(*collider);
        }
        Transform& transform = collider->owner->GetTransform();
        if (transform.Version() == collider->syncedVersion) {
            continue;
        }
        if (!SameScale(transform.LossyScale(), collider->shapeScale)) {
            RebuildCollider(*collider->owner);
        } else {
            PlaceColliderObject(*collider);
        }
    }
    SyncVehicles(dt);
    for (JointRecord* joint : _records->Joints()) {
        const HingeJoint& hinge = *joint->owner;
        if (joint->IsBuilt() && hinge.UseLimits() && hinge.Limits().bounciness > 0.0f) {
            joint->owner->ApplyLimits();
        }
    }
}

void PhysicsWorld::SyncBody(BodyRecord& body, float dt) {
    Rigidbody& owner = *body.owner;
    Transform& transform = owner.GetTransform();
    body.depth = Depth(transform);
    _maxBodyDepth = std::max(_maxBodyDepth, body.depth);
    if (owner.GetGameObject().Layer() != body.syncedLayer) {
        RemoveBodyFromBullet(body);
        AddBodyToBullet(body);
        body.body->activate(true); // what held it up may be gone
    }
    bool rebuild = false;
    if (transform.Version() != body.syncedVersion && !SameScale(transform.LossyScale(), body.builtScale)) {
        rebuild = true;
    }
    for (const ColliderRecord* solid : body.solids) {
        if (solid->owner->GetTransform().Version() - transform.Version() != solid->relativeVersion) {
            rebuild = true; // a collider moved within its body
            break;
        }
    }
    if (rebuild) {
        RebuildBody(body);
    } else if (transform.Version() != body.syncedVersion) {
        SetBodyPoseFromTransform(body, true);
    }
    const Rigidbody::PendingMove move = owner.TakePendingMove();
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
    if (owner.IsKinematic() && !body.IsInBullet()) {
        body.body->saveKinematicState(dt); // Bullet does this only for bodies it holds
    }
    if (body.dampingStep != dt) {
        body.body->setDamping(BulletDamping(owner.Drag(), dt), BulletDamping(owner.AngularDrag(), dt));
        body.dampingStep = dt;
    }
    body.preStepVelocity = FromBullet(body.body->getLinearVelocity());
}

void PhysicsWorld::SyncVehicles(float dt) {
    // Wheels push before the step rather than as a Bullet action after it: the solver then sees
    // the suspension together with the contacts, and a vehicle at rest reads zero velocity.
    for (BodyRecord* body : _records->Bodies()) {
        if (body->IsVehicle()) {
            body->vehicle->Prepare(dt, _settings.CollisionMask(body->owner->GetGameObject().Layer()));
            body->vehicle->updateVehicle(dt);
        }
    }
}

void PhysicsWorld::WriteBack() {
    // Parents first, so that a child body's world pose is not moved again by its parent's.
    for (int depth = 0; depth <= _maxBodyDepth; ++depth) {
        for (BodyRecord* body : _records->Bodies()) {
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

// --- bodies ---------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& owner) {
    BodyRecord& body = _records->AddBody(owner);
    owner.SetRecord(body.handle);

    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, _emptyShape.get());
    body.body = std::make_unique<btRigidBody>(info);
    body.body->setUserPointer(&body);
    body.body->setUserIndex(BodyObject);
    body.body->setSleepingThresholds(SleepLinearVelocity, SleepAngularVelocity);

    // Colliders and wheels below that now belong to this body leave their old owner.
    _scratchColliders.clear();
    owner.GetGameObject().GetComponentsInChildren<Collider>(_scratchColliders, false);
    BodyRecord* previousOwner = nullptr;
    for (Collider* collider : _scratchColliders) {
        ColliderRecord* record = RecordOf(*collider);
        if (record == nullptr || record->body == &body || FindBodyFor(*collider, nullptr) != &body) {
            continue;
        }
        if (record->body != nullptr && record->IsCompoundChild()) {
            previousOwner = record->body;
        }
        DetachCollider(*record, false);
        AttachCollider(*record, &body);
    }
    if (previousOwner != nullptr) {
        RebuildBody(*previousOwner);
    }
    RebuildBody(body);
    if (!owner.IsKinematic()) {
        body.body->setLinearVelocity(ToBullet(owner.KeptVelocity()));
        body.body->setAngularVelocity(ToBullet(owner.KeptAngularVelocity()));
    }
    BuildPendingJoints();
}

void PhysicsWorld::RemoveBody(Rigidbody& owner) {
    BodyRecord* found = RecordOf(owner);
    if (found == nullptr) {
        return;
    }
    BodyRecord& body = *found;
    DestroyJointsOf(body);
    RemoveBodyFromBullet(body);

    // Its colliders go to the next body up, or become static.
    _scratchRecords.clear();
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
        BodyRecord* next = FindBodyFor(*collider->owner, &body);
        AttachCollider(*collider, next);
        if (next != nullptr && collider->IsCompoundChild()) {
            heir = next;
        }
    }
    if (heir != nullptr) {
        RebuildBody(*heir);
    }

    owner.SetRecord(PhysicsHandle());
    _records->RemoveBody(body);
}

BodyRecord* PhysicsWorld::FindBodyFor(const Collider& collider, const BodyRecord* skip) const {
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

void PhysicsWorld::RemoveBodyFromBullet(BodyRecord& body) {
    if (body.IsInBullet()) {
        _world->removeRigidBody(body.body.get());
    }
}

void PhysicsWorld::AddBodyToBullet(BodyRecord& body) {
    const int layer = body.owner->GetGameObject().Layer();
    body.syncedLayer = layer;
    const bool solid = body.IsSolid();
    if (!solid && body.owner->IsKinematic() && body.joints.empty()) {
        // Nothing in Bullet would ever touch it (its triggers are objects of their own): keeping
        // it out spares the broadphase a moving proxy per kinematic trigger carrier.
        return;
    }
    const int group = solid ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
    const int mask = solid ? static_cast<int>(_settings.CollisionMask(layer)) : 0;
    _world->addRigidBody(body.body.get(), group, mask);
    ApplyGravityFlag(body);
}

void PhysicsWorld::EnsureInBullet(BodyRecord& body) {
    if (body.body && !body.IsInBullet()) {
        AddBodyToBullet(body);
    }
}

void PhysicsWorld::SetBodyPoseFromTransform(BodyRecord& body, bool teleport) {
    Transform& transform = body.owner->GetTransform();
    const Quaternion rotation = transform.Rotation();
    const btTransform pose(ToBullet(rotation), ToBullet(transform.Position() + rotation * body.ComOffset()));
    body.body->setCenterOfMassTransform(pose);
    if (teleport) {
        body.body->setInterpolationWorldTransform(pose);
    }
    if (body.IsInBullet()) {
        body.body->activate(true);
    }
    body.syncedVersion = transform.Version();
}

Vector3 PhysicsWorld::ComputedCenterOfMass(const BodyRecord& body) {
    float volume = 0;
    Vector3 weighted(0.0f);
    for (const ColliderRecord* collider : body.solids) {
        volume += collider->childVolume;
        weighted += collider->childPosition * collider->childVolume;
    }
    const Vector3 computed = volume > 0.0f ? weighted / volume : Vector3(0.0f);
    const Vector3& s = body.builtScale;
    return Vector3(s.x != 0.0f ? computed.x / s.x : 0.0f, s.y != 0.0f ? computed.y / s.y : 0.0f,
                   s.z != 0.0f ? computed.z / s.z : 0.0f);
}

void PhysicsWorld::RebuildBody(BodyRecord& body) {
    RemoveBodyFromBullet(body);
    // Nothing may point at the old compound while the colliders' shapes are rebuilt.
    std::unique_ptr<btCompoundShape> oldCompound = std::move(body.compound);
    body.body->setCollisionShape(_emptyShape.get());
    oldCompound.reset();

    Rigidbody& owner = *body.owner;
    Transform& transform = owner.GetTransform();
    const Vector3 oldOffset = body.ComOffset();
    const Vector3 scale = transform.LossyScale();
    body.builtScale = scale;
    const Vector3 origin = transform.Position();
    const Quaternion toLocal = glm::inverse(transform.Rotation());

    // Each collider's place in the object's unscaled frame, and its share of the volume.
    for (std::size_t i = 0; i < body.solids.size(); ++i) {
        ColliderRecord& record = *body.solids[i];
        Collider& collider = *record.owner;
        record.childIndex = static_cast<int>(i);
        const Transform& t = collider.GetTransform();
        const Vector3 colliderScale = t.LossyScale();
        if (!record.shape || record.shapeDirty || !SameScale(colliderScale, record.shapeScale)) {
            collider.BuildShape(record, colliderScale);
        }
        record.childPosition = toLocal * (t.TransformPoint(collider.Center()) - origin);
        record.childRotation = glm::normalize(toLocal * t.Rotation());
        record.childVolume = record.shape ? collider.Volume(colliderScale) : 0.0f;
        record.relativeVersion = t.Version() - transform.Version();
    }
    const Vector3* chosen = owner.ChosenCenterOfMass();
    body.com = chosen != nullptr ? *chosen : ComputedCenterOfMass(body);
    const Vector3 offset = body.ComOffset();

    // One collider sitting on the centre of mass needs no compound.
    btCollisionShape* shape = _emptyShape.get();
    if (body.solids.size() == 1 && body.solids[0]->shape &&
        glm::length(body.solids[0]->childPosition - offset) < 1e-6f &&
        std::abs(std::abs(body.solids[0]->childRotation.w) - 1.0f) < 1e-7f) {
        shape = body.solids[0]->shape.get();
    } else if (body.IsSolid()) {
        // Small compounds are faster without a tree of their children, and pairs with them then
        // allocate less when they form.
        const bool tree = body.solids.size() > 8;
        body.compound = std::make_unique<btCompoundShape>(tree, static_cast<int>(body.solids.size()));
        for (ColliderRecord* collider : body.solids) {
            const btTransform child(ToBullet(collider->childRotation),
                                    ToBullet(collider->childPosition - offset));
            body.compound->addChildShape(child, collider->shape ? collider->shape.get() : _emptyShape.get());
        }
        shape = body.compound.get();
    }
    body.body->setCollisionShape(shape);
    UpdateMassProperties(body);

    int flags = body.body->getCollisionFlags();
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (owner.IsKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (!body.IsSolid()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    body.body->setCollisionFlags(flags);
    SetBodyPoseFromTransform(body, true);
    body.depth = Depth(transform);
    body.dampingStep = -1;
    if (body.IsVehicle()) {
        body.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.body->forceActivationState(ACTIVE_TAG);
    }
    AddBodyToBullet(body);

    const Vector3 shift = offset - oldOffset;
    if (shift != Vector3(0.0f)) {
        ShiftJointFrames(body, shift);
    }
}

void PhysicsWorld::UpdateMassProperties(BodyRecord& body) {
    const Rigidbody& owner = *body.owner;
    const bool kinematic = owner.IsKinematic();
    const float mass = kinematic ? 0.0f : std::max(owner.Mass(), MinMass);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (!body.IsSolid()) {
            inertia = btVector3(1, 1, 1) * (mass / 6.0f); // a unit cube
        } else {
            float volume = 0;
            for (const ColliderRecord* collider : body.solids) {
                volume += collider->childVolume;
            }
            const Vector3 offset = body.ComOffset();
            const float count = static_cast<float>(body.solids.size());
            for (const ColliderRecord* collider : body.solids) {
                if (!collider->shape) {
                    continue;
                }
                const float share = volume > 0.0f ? collider->childVolume / volume : 1.0f / count;
                const btTransform child(ToBullet(collider->childRotation),
                                        ToBullet(collider->childPosition - offset));
                inertia += ChildInertia(*collider->shape, child, mass * share);
            }
        }
    }
    btRigidBody& rigid = *body.body;
    const int flags = rigid.getCollisionFlags();
    rigid.setMassProps(mass, inertia);
    // Bullet marks massless bodies static; kinematic ones must stay kinematic.
    rigid.setCollisionFlags(kinematic ? (flags & ~btCollisionObject::CF_STATIC_OBJECT)
                                      : rigid.getCollisionFlags());
    rigid.updateInertiaTensor();
}

void PhysicsWorld::ApplyCenterOfMass(BodyRecord& body, const Vector3& local) {
    if (glm::length(local - body.com) < ComTolerance) {
        return;
    }
    const Vector3 oldOffset = body.ComOffset();
    body.com = local;
    if (!body.compound && body.IsSolid()) {
        RebuildBody(body); // a lone shape needs a compound to sit off its centre
        return;
    }
    const Vector3 shift = body.ComOffset() - oldOffset;
    if (body.compound) {
        btCompoundShape& compound = *body.compound;
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            btTransform child = compound.getChildTransform(i);
            child.setOrigin(child.getOrigin() - ToBullet(shift));
            compound.updateChildTransform(i, child, false);
        }
        compound.recalculateLocalAabb();
    }
    btRigidBody& rigid = *body.body;
    btTransform pose = rigid.getCenterOfMassTransform();
    const btVector3 worldShift = pose.getBasis() * ToBullet(shift);
    const btVector3 velocity = rigid.getLinearVelocity() + rigid.getAngularVelocity().cross(worldShift);
    pose.setOrigin(pose.getOrigin() + worldShift);
    rigid.setCenterOfMassTransform(pose);
    rigid.setInterpolationWorldTransform(pose);
    if (!body.owner->IsKinematic()) {
        rigid.setLinearVelocity(velocity);
    }
    UpdateMassProperties(body);
    ShiftJointFrames(body, shift);
}

// --- colliders ------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& owner) {
    ColliderRecord& collider = _records->AddCollider(owner);
    owner.SetRecord(collider.handle);
    BodyRecord* body = FindBodyFor(owner, nullptr);
    if (!owner.IsWheel() && !(body != nullptr && !owner.IsTrigger())) {
        owner.BuildShape(collider, owner.GetTransform().LossyScale());
    }
    AttachCollider(collider, body);
    if (body != nullptr && collider.IsCompoundChild()) {
        RebuildBody(*body);
    }
}

void PhysicsWorld::RemoveCollider(Collider& owner) {
    ColliderRecord* found = RecordOf(owner);
    if (found == nullptr) {
        return;
    }
    ColliderRecord& collider = *found;
    BodyRecord* body = collider.IsCompoundChild() ? collider.body : nullptr;
    DetachCollider(collider, false);
    if (body != nullptr) {
        RebuildBody(*body);
    }
    RemoveColliderObject(collider);
    owner.SetRecord(PhysicsHandle());
    _records->RemoveCollider(collider);
}

void PhysicsWorld::RebuildCollider(Collider& owner) {
    ColliderRecord* found = RecordOf(owner);
    if (found == nullptr || owner.IsWheel()) {
        return; // wheels read their settings every step
    }
    ColliderRecord& collider = *found;
    if (collider.IsCompoundChild()) {
        collider.shapeDirty = true;
        RebuildBody(*collider.body);
        return;
    }
    RemoveColliderObject(collider);
    owner.BuildShape(collider, owner.GetTransform().LossyScale());
    AddColliderObject(collider);
}

void PhysicsWorld::AttachCollider(ColliderRecord& collider, BodyRecord* body) {
    Collider& owner = *collider.owner;
    collider.body = body;
    if (owner.IsWheel()) {
        AttachWheel(collider, body);
        return;
    }
    if (body != nullptr && !owner.IsTrigger()) {
        collider.object.reset(); // a compound child has no object of its own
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
    AddColliderObject(collider);
}

void PhysicsWorld::DetachCollider(ColliderRecord& collider, bool rebuild) {
    BodyRecord* body = collider.body;
    if (collider.owner->IsWheel()) {
        DetachWheel(collider);
    } else if (collider.IsCompoundChild() && body != nullptr) {
        std::erase(body->solids, &collider);
        collider.childIndex = -1;
        if (rebuild) {
            RebuildBody(*body);
        }
    } else {
        RemoveColliderObject(collider);
        if (body != nullptr) {
            std::erase(body->triggers, &collider);
        }
    }
    collider.body = nullptr;
}

void PhysicsWorld::AddColliderObject(ColliderRecord& collider) {
    if (!collider.shape) {
        return;
    }
    if (!collider.object) {
        collider.object = std::make_unique<btCollisionObject>();
    }
    btCollisionObject& object = *collider.object;
    object.setCollisionShape(collider.shape.get());
    object.setUserPointer(&collider);
    object.setUserIndex(ColliderObject);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.owner->IsTrigger()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object.setCollisionFlags(flags);
    const int layer = collider.owner->GetGameObject().Layer();
    collider.syncedLayer = layer;
    // Static colliders sleep: Bullet then skips them until something awake comes near. Triggers
    // that ride on a body stay awake so that they meet static colliders too.
    object.forceActivationState(collider.body != nullptr ? ACTIVE_TAG : ISLAND_SLEEPING);
    PlaceColliderObject(collider);
    _world->addCollisionObject(&object, static_cast<int>(1u << static_cast<unsigned>(layer)),
                               static_cast<int>(_settings.CollisionMask(layer)));
}

void PhysicsWorld::RemoveColliderObject(ColliderRecord& collider) {
    if (collider.HasObjectInBullet()) {
        _world->removeCollisionObject(collider.object.get());
    }
}

void PhysicsWorld::PlaceColliderObject(ColliderRecord& collider) {
    Transform& transform = collider.owner->GetTransform();
    const btTransform pose(ToBullet(transform.Rotation()),
                           ToBullet(transform.TransformPoint(collider.owner->Center())));
    btCollisionObject& object = *collider.object;
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    if (object.getBroadphaseHandle() != nullptr && !object.isActive()) {
        _world->updateSingleAabb(&object);
    }
    collider.syncedVersion = transform.Version();
}

// --- wheels ---------------------------------------------------------------------------------

void PhysicsWorld::AttachWheel(ColliderRecord& wheel, BodyRecord* body) {
    wheel.body = body;
    if (body == nullptr) {
        return;
    }
    if (!body->IsVehicle()) {
        body->vehicle = std::make_unique<RaycastVehicle>(*body->body, *_world);
        // Bullet's vehicle pushes its body every step; a sleeping body would hoard those pushes.
        body->body->forceActivationState(DISABLE_DEACTIVATION);
    }
    body->vehicle->AddWheel(wheel);
}

void PhysicsWorld::DetachWheel(ColliderRecord& wheel) {
    BodyRecord* body = wheel.body;
    if (body != nullptr && body->IsVehicle()) {
        body->vehicle->RemoveWheel(wheel);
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

// --- joints ---------------------------------------------------------------------------------

void PhysicsWorld::AddJoint(HingeJoint& owner) {
    JointRecord& joint = _records->AddJoint(owner);
    owner.SetRecord(joint.handle);
    owner.Rebuild();
    if (!joint.IsBuilt()) {
        _hasPendingJoints = true;
    }
}

void PhysicsWorld::RemoveJoint(HingeJoint& owner) {
    JointRecord* found = RecordOf(owner);
    if (found == nullptr) {
        return;
    }
    DestroyConstraint(*found);
    owner.SetRecord(PhysicsHandle());
    _records->RemoveJoint(*found);
}

void PhysicsWorld::AddConstraint(JointRecord& joint, bool disableCollisions) {
    _world->addConstraint(joint.constraint.get(), disableCollisions);
}

void PhysicsWorld::DestroyConstraint(JointRecord& joint) {
    if (joint.IsBuilt()) {
        _world->removeConstraint(joint.constraint.get());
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

void PhysicsWorld::ShiftJointFrames(const BodyRecord& body, const Vector3& shift) {
    // The body's centre of mass moved by `shift` (its local frame): keep the pivots in place.
    for (JointRecord* joint : body.joints) {
        if (!joint->IsBuilt()) {
            continue;
        }
        btTransform frameA = joint->constraint->getAFrame();
        btTransform frameB = joint->constraint->getBFrame();
        if (&body == joint->bodyA) {
            frameA.setOrigin(frameA.getOrigin() - ToBullet(shift));
        }
        if (&body == joint->bodyB) {
            frameB.setOrigin(frameB.getOrigin() - ToBullet(shift));
        }
        joint->constraint->setFrames(frameA, frameB);
    }
}

void PhysicsWorld::DestroyJointsOf(BodyRecord& body) {
    while (!body.joints.empty()) {
        DestroyConstraint(*body.joints.back());
        _hasPendingJoints = true;
    }
}

void PhysicsWorld::BuildPendingJoints() {
    bool pending = false;
    const std::vector<JointRecord*>& joints = _records->Joints();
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
