#include "platform/physics/BulletWorld.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/BulletAllocator.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/PairFilter.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <LinearMath/btAabbUtil2.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace Platform {

BulletWorld::BulletWorld(const PhysicsSettings& settings) : _settings(settings) {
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
}

BulletWorld::~BulletWorld() = default;

void BulletWorld::SetGravity(const Vector3& gravity) {
    _world->setGravity(ToBullet(gravity));
}

void BulletWorld::AddBody(BodyRecord& body) {
    const int layer = body.owner->GetGameObject().Layer();
    body.syncedLayer = layer;
    const bool solid = body.IsSolid();
    if (!solid && body.owner->IsKinematic() && body.joints.empty()) {
        // Its triggers are objects of their own: keeping it out spares the broadphase a moving
        // proxy per kinematic trigger carrier.
        return;
    }
    if (body.syncedVersion != body.owner->GetTransform().Version()) {
        SetBodyPoseFromTransform(body, true); // left behind while Bullet did not hold it
    }
    const int group = solid ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
    const int mask = solid ? static_cast<int>(_settings.CollisionMask(layer)) : 0;
    _world->addRigidBody(body.body.get(), group, mask);
    ApplyGravityFlag(body);
}

void BulletWorld::RemoveBody(BodyRecord& body) {
    if (body.IsInBullet()) {
        _world->removeRigidBody(body.body.get());
    }
}

void BulletWorld::EnsureBody(BodyRecord& body) {
    if (body.body && !body.IsInBullet()) {
        AddBody(body);
    }
}

void BulletWorld::ApplyGravityFlag(BodyRecord& record) {
    btRigidBody& body = *record.body;
    const Rigidbody& owner = *record.owner;
    if (owner.UseGravity() && !owner.IsKinematic()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBullet(_settings.Gravity()));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void BulletWorld::SetBodyPoseFromTransform(BodyRecord& body, bool teleport) {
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

void BulletWorld::AddColliderObject(ColliderRecord& collider) {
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
    TrackUnsettled(collider);
    if (collider.body == nullptr) {
        ++_settlingColliders;
        _stepsSinceAdded = 0;
    }
}

namespace {

// Relinks a list of proxies so that it runs through them in bit-reversed order of their place: a
// list made by adding a level's colliders one by one runs along the level, and Bullet's tree
// inserts a row like that as a chain, each insertion walking all of it.
void Spread(btDbvtProxy*& head, std::vector<btDbvtProxy*>& proxies, std::vector<btDbvtProxy*>& spread) {
    proxies.clear();
    for (btDbvtProxy* proxy = head; proxy != nullptr; proxy = proxy->links[1]) {
        proxies.push_back(proxy);
    }
    if (proxies.size() < 2) {
        return;
    }
    unsigned bits = 0;
    while ((std::size_t{1} << bits) < proxies.size()) {
        ++bits;
    }
    spread.clear();
    for (std::size_t k = 0; k < (std::size_t{1} << bits); ++k) {
        std::size_t reversed = 0;
        for (unsigned b = 0; b < bits; ++b) {
            reversed = (reversed << 1) | ((k >> b) & 1u);
        }
        if (reversed < proxies.size()) {
            spread.push_back(proxies[reversed]);
        }
    }
    for (std::size_t i = 0; i < spread.size(); ++i) {
        spread[i]->links[0] = i > 0 ? spread[i - 1] : nullptr;
        spread[i]->links[1] = i + 1 < spread.size() ? spread[i + 1] : nullptr;
    }
    head = spread.front();
}

// Leaves per bottom-up bucket when a tree is rebuilt: Bullet's default of 128 costs a cubic search
// per bucket, seconds for a large level; a small one gives as good a tree.
constexpr int RebuildBucket = 8;

} // namespace

void BulletWorld::BeforeStep() {
    if (_settlingColliders < RebalanceBatch || _stepsSinceAdded > 0) {
        return;
    }
    auto& broadphase = static_cast<btDbvtBroadphase&>(*_broadphase);
    for (btDbvtProxy*& stage : broadphase.m_stageRoots) {
        Spread(stage, _proxies, _spread);
    }
}

void BulletWorld::AfterStep() {
    PruneUnsettled();
    // Bullet moves a resting proxy into its fixed tree on the second step after it arrived.
    constexpr int SettlingSteps = 3;
    if (_settlingColliders == 0 || ++_stepsSinceAdded < SettlingSteps) {
        return;
    }
    if (_settlingColliders >= RebalanceBatch) {
        auto& broadphase = static_cast<btDbvtBroadphase&>(*_broadphase);
        broadphase.m_sets[0].optimizeTopDown(RebuildBucket);
        broadphase.m_sets[1].optimizeTopDown(RebuildBucket);
    }
    _settlingColliders = 0;
}

void BulletWorld::RemoveColliderObject(ColliderRecord& collider) {
    if (collider.HasObjectInBullet()) {
        _world->removeCollisionObject(collider.object.get());
    }
    std::erase(_unsettled, &collider);
}

void BulletWorld::TrackUnsettled(ColliderRecord& collider) {
    if (collider.body == nullptr && collider.object && collider.object->getBroadphaseHandle() != nullptr &&
        std::ranges::find(_unsettled, &collider) == _unsettled.end()) {
        _unsettled.push_back(&collider);
    }
}

void BulletWorld::PruneUnsettled() {
    std::erase_if(_unsettled, [](const ColliderRecord* collider) {
        return static_cast<btDbvtProxy*>(collider->object->getBroadphaseHandle())->stage ==
               btDbvtBroadphase::STAGECOUNT;
    });
}

namespace {

// Bullet's own per-leaf step of a ray cast, for static collider objects only.
struct StaticRayTester : btDbvt::ICollide {
    StaticRayTester(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& callback)
        : callback(callback) {
        fromPose.setIdentity();
        fromPose.setOrigin(from);
        toPose.setIdentity();
        toPose.setOrigin(to);
    }
    void Process(const btDbvtNode* leaf) override {
        Test(*static_cast<btCollisionObject*>(static_cast<btDbvtProxy*>(leaf->data)->m_clientObject));
    }
    void Test(btCollisionObject& object) {
        if (object.getUserIndex() != BulletWorld::ColliderObject ||
            static_cast<const ColliderRecord*>(object.getUserPointer())->body != nullptr ||
            callback.m_closestHitFraction == 0 || !callback.needsCollision(object.getBroadphaseHandle())) {
            return;
        }
        btCollisionWorld::rayTestSingle(fromPose, toPose, &object, object.getCollisionShape(),
                                        object.getWorldTransform(), callback);
    }
    btTransform fromPose;
    btTransform toPose;
    btCollisionWorld::RayResultCallback& callback;
};

} // namespace

void BulletWorld::RayTestStatic(const btVector3& from, const btVector3& to,
                                btCollisionWorld::RayResultCallback& callback) {
    auto& broadphase = static_cast<btDbvtBroadphase&>(*_broadphase);
    const btVector3 direction = (to - from).normalized();
    const btVector3 inverse(direction[0] == 0 ? BT_LARGE_FLOAT : 1 / direction[0],
                            direction[1] == 0 ? BT_LARGE_FLOAT : 1 / direction[1],
                            direction[2] == 0 ? BT_LARGE_FLOAT : 1 / direction[2]);
    unsigned int signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
    const btScalar lambdaMax = direction.dot(to - from);
    StaticRayTester tester(from, to, callback);
    const btVector3 none(0, 0, 0);
    broadphase.m_sets[1].rayTestInternal(broadphase.m_sets[1].m_root, from, to, inverse, signs, lambdaMax,
                                         none, none, _rayStack, tester);
    // Static colliders still among the moving proxies, one by one; those filed into the fixed tree
    // since were met above and leave the list.
    PruneUnsettled();
    for (ColliderRecord* collider : _unsettled) {
        btCollisionObject& object = *collider->object;
        const btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
        btScalar param = 1;
        btVector3 normal;
        if (btRayAabb(from, to, proxy.m_aabbMin, proxy.m_aabbMax, param, normal)) {
            tester.Test(object);
        }
    }
}

void BulletWorld::PlaceColliderObject(ColliderRecord& collider) {
    Transform& transform = collider.owner->GetTransform();
    const btTransform pose(ToBullet(transform.Rotation()),
                           ToBullet(transform.TransformPoint(collider.owner->Center())));
    btCollisionObject& object = *collider.object;
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    if (object.getBroadphaseHandle() != nullptr && !object.isActive()) {
        _world->updateSingleAabb(&object);
    }
    TrackUnsettled(collider); // a moved proxy goes back among the moving ones
    collider.syncedVersion = transform.Version();
}

} // namespace Platform
