/*
 * Keeps the list of live worlds, turns component handles and Bullet objects back into records, and
 * answers ray and box queries. A handle carries a world id: Find looks the world up in g_worlds,
 * and that world's records resolve the rest, so a handle that outlives its world gives null. Both
 * Raycast forms and RaycastStatic end in Cast, which shares one callback object per world, so
 * queries on the same world must not overlap. Changes to settings are stored first and then pushed
 * to Bullet and to the bodies already in the world.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/physics/BodyBuilder.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/BoxQueryCallback.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactEvents.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/PhysicsStep.h"
#include "platform/physics/RayHitCallback.h"
#include "platform/physics/RaycastVehicle.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace Platform {

namespace {
// Every live world in the order they were made: handles find theirs here, and the last is current.
std::vector<PhysicsWorld*> g_worlds;
} // namespace

// Incremented before use, so the first world gets id 1 and 0 stays free to mean no world.
std::uint32_t PhysicsWorld::_nextId = 0;

// The parts are built in dependency order: each constructor dereferences pointers filled by the
// lines above it, so moving one up would dereference null.
PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : _id(++_nextId), _settings(settings) {
    _records = std::make_unique<PhysicsRecords>(_id);
    _bullet = std::make_unique<BulletWorld>(_settings);
    _builder = std::make_unique<BodyBuilder>(*_bullet);
    _registration = std::make_unique<PhysicsRegistration>(_id, *_records, *_bullet, *_builder);
    _events = std::make_unique<ContactEvents>();
    _step =
        std::make_unique<PhysicsStep>(_settings, *_records, *_bullet, *_builder, *_registration, *_events);
    _rayCallback = std::make_unique<RayHitCallback>();
    _boxCallback = std::make_unique<BoxQueryCallback>();
    // Joining the list comes last, so Current and Find cannot return a world whose parts are still
    // missing.
    g_worlds.push_back(this);
}

PhysicsWorld::~PhysicsWorld() {
    // The engine may already be gone when the world is destroyed, hence the lookup that can give
    // null.
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->RemoveModule(*this);
    }
    // From here on no component's handle finds this world; the members then go in reverse order.
    std::erase(g_worlds, this);
    // Runs while records and Bullet objects still exist, because the members are destroyed only
    // after this body ends.
    _events->Clear();
    _registration->Release();
}

PhysicsWorld& PhysicsWorld::Current() {
    if (g_worlds.empty()) {
        throw std::logic_error("No physics world exists: create a Platform::PhysicsWorld first");
    }
    // Worlds are appended as they are made, so if A, B and C exist and C is destroyed, B becomes
    // current again.
    return *g_worlds.back();
}

PhysicsWorld* PhysicsWorld::CurrentOrNull() {
    return g_worlds.empty() ? nullptr : g_worlds.back();
}

// --- records --------------------------------------------------------------------------------

PhysicsWorld* PhysicsWorld::Find(std::uint32_t id) {
    if (id == 0) {
        return nullptr;
    }
    // Ids come from a counter, not from positions in the list, so erasing one world does not
    // redirect handles that belong to another.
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

btDiscreteDynamicsWorld& PhysicsWorld::NativeWorld() {
    return _bullet->Dynamics();
}

std::size_t PhysicsWorld::NativeVehicles(std::span<btRaycastVehicle*> out) const {
    std::size_t count = 0;
    for (const BodyRecord* body : _records->Bodies()) {
        if (body->IsVehicle()) {
            // Counting goes on after the span is full: with three vehicles and room for two, two
            // pointers are written and 3 is returned. An empty span just counts.
            if (count < out.size()) {
                out[count] = body->vehicle.get();
            }
            ++count;
        }
    }
    return count;
}

std::size_t PhysicsWorld::BodyCount() const {
    return _records->Bodies().size();
}

std::size_t PhysicsWorld::ColliderCount() const {
    return _records->Colliders().size();
}

std::uint64_t PhysicsWorld::StepCount() const {
    return _step->Count();
}

ColliderRecord* PhysicsWorld::ColliderRecordOf(const btCollisionObject* object, int childIndex) {
    if (object == nullptr) {
        return nullptr;
    }
    // The user index says which record type the user pointer holds, so it must be checked before
    // either cast. The child index matters only for a body, whose compound shape joins several
    // colliders; a lone collider object ignores it.
    switch (object->getUserIndex()) {
    case BulletWorld::BodyObject:
        return static_cast<BodyRecord*>(object->getUserPointer())->SolidAt(childIndex);
    case BulletWorld::ColliderObject:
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
    // An object that stands for a single collider has no rigid body, so it gives null just as a
    // null object does.
    if (object == nullptr || object->getUserIndex() != BulletWorld::BodyObject) {
        return nullptr;
    }
    return static_cast<BodyRecord*>(object->getUserPointer())->owner;
}

// --- settings -------------------------------------------------------------------------------

void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
    _settings = settings;
    // Assigning the settings alone would leave Bullet and the existing bodies on the old gravity.
    SetGravity(settings.Gravity());
    _registration->RefilterAll();
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    _settings.SetLayersCollide(a, b, collide);
    // Pairs were filtered under the old matrix, so existing objects have to be filtered again for
    // the change to reach them.
    _registration->RefilterAll();
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    _settings.SetGravity(gravity);
    _bullet->SetGravity(gravity);
    // Bullet only tells awake bodies.
    for (BodyRecord* body : _records->Bodies()) {
        _bullet->ApplyGravityFlag(*body);
    }
}

// --- queries and the step -------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, std::uint32_t layerMask, Triggers triggers) {
    return Cast(origin, direction, hit, maxDistance, layerMask, triggers, false);
}

bool PhysicsWorld::RaycastStatic(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                                 float maxDistance, std::uint32_t layerMask) {
    return Cast(origin, direction, hit, maxDistance, layerMask, Triggers::Ignore, true);
}

// Returns false without touching `hit` when the input is unusable or nothing is struck, so callers
// may read `hit` only after true.
bool PhysicsWorld::Cast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                        std::uint32_t layerMask, Triggers triggers, bool staticOnly) {
    const float length = glm::length(direction);
    // The negated comparisons also reject NaN, which a plain `length <= 1e-6f` would let through.
    // An infinite maxDistance is allowed and is clamped below; an infinite direction is not, as it
    // cannot be normalised.
    if (!(length > 1e-6f) || !(maxDistance > 0.0f) || glm::any(glm::isnan(origin)) ||
        !std::isfinite(length)) {
        return false;
    }
    const float distance = std::min(maxDistance, MaxRayDistance);
    const btVector3 from = ToBullet(origin);
    // Dividing by the length makes the ray exactly `distance` long whatever the direction's scale.
    // With direction (0, 0, 2) and a maxDistance of 50 it ends 50 units along z, and a hit
    // fraction of 0.25 then means a distance of 12.5.
    const btVector3 to = ToBullet(origin + direction / length * distance);
    // The callback still holds the previous cast's hit, so it must be reset before each test.
    _rayCallback->Reset(from, to, layerMask, nullptr, triggers == Triggers::Hit);
    if (staticOnly) {
        _bullet->RayTestStatic(from, to, *_rayCallback);
    } else {
        _bullet->Dynamics().rayTest(from, to, *_rayCallback);
    }
    if (!_rayCallback->hasHit()) {
        return false;
    }
    hit.point = FromBullet(_rayCallback->HitPoint());
    hit.normal = FromBullet(_rayCallback->HitNormal());
    hit.distance = _rayCallback->m_closestHitFraction * distance;
    hit.collider = _rayCallback->HitCollider();
    // The callback sets its collider together with the object that hasHit checks, so the collider
    // is not null here.
    hit.rigidbody = hit.collider->AttachedRigidbody();
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::size_t PhysicsWorld::OverlapBoxes(const Vector3& min, const Vector3& max, std::span<ColliderBox> out,
                                       std::uint32_t layerMask, Triggers triggers) {
    // One NaN or one axis with min above max makes the whole query return 0. Equal values pass, so
    // a flat box or a single point can be asked for.
    if (glm::any(glm::isnan(min)) || glm::any(glm::isnan(max)) || glm::any(glm::greaterThan(min, max))) {
        return 0;
    }
    const btVector3 low = ToBullet(min);
    const btVector3 high = ToBullet(max);
    _boxCallback->Reset(low, high, out, layerMask, triggers == Triggers::Hit);
    // This tests bounds held by the broadphase and not the shapes themselves, so a collider can be
    // reported although its surface lies outside the box.
    _bullet->Dynamics().getBroadphase()->aabbTest(low, high, *_boxCallback);
    return _boxCallback->Found();
}

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
    // A zero, negative or NaN step is skipped entirely.
    if (fixedDeltaTime > 0.0f) {
        _step->Run(fixedDeltaTime);
    }
}

} // namespace Platform
