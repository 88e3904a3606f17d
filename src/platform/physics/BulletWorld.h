#pragma once

#include "platform/math/Math.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <LinearMath/btAlignedObjectArray.h>
#include <memory>
#include <vector>

class btBroadphaseInterface;
struct btDbvtNode;
struct btDbvtProxy;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionShape;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace Platform {

class PairFilter;
class PhysicsSettings;
struct BodyRecord;
struct ColliderRecord;

// The Bullet side of one physics world: the dynamics world and its parts, and which bodies and
// collider objects are in it, filtered by their layers (both ways).
class BulletWorld {
public:
    // What a Bullet object's user pointer points at (its user index).
    static constexpr int BodyObject = 1; // a BodyRecord: its compound holds its solid colliders
    static constexpr int ColliderObject =
        2; // a ColliderRecord with an object of its own: static, or a trigger

    // The settings are the world's own and outlive this.
    explicit BulletWorld(const PhysicsSettings& settings);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& Dynamics() { return *_world; }
    btCollisionDispatcher& Dispatcher() { return *_dispatcher; }
    // The shape of bodies with no solid collider.
    btCollisionShape& EmptyShape() { return *_emptyShape; }
    void SetGravity(const Vector3& gravity);

    // A body with nothing solid, kinematic and in no hinge stays out: nothing in Bullet would touch it.
    void AddBody(BodyRecord& body);
    void RemoveBody(BodyRecord& body);
    void EnsureBody(BodyRecord& body);
    void ApplyGravityFlag(BodyRecord& body);
    // Puts the body where its transform is (at its centre of mass); a teleport also resets the
    // pose Bullet interpolates from.
    void SetBodyPoseFromTransform(BodyRecord& body, bool teleport);

    // Casts a ray at the static colliders only (those with no body, triggers included for the
    // callback to judge): the moving bodies' part of the broadphase, a crowd's worth, is not walked.
    void RayTestStatic(const btVector3& from, const btVector3& to,
                       btCollisionWorld::RayResultCallback& callback);

    void AddColliderObject(ColliderRecord& collider);
    void RemoveColliderObject(ColliderRecord& collider);
    void PlaceColliderObject(ColliderRecord& collider);

    // Once per physics step, after Bullet's. The broadphase files colliders that stay put into its
    // tree of fixed objects one at a time, two steps after they arrive; a level's worth inserted
    // like that (many at one spot, worst of all) leaves a tree so lopsided that every ray cast walks
    // most of it. So a batch that large is rebuilt into a balanced tree once it has settled.
    void AfterStep();
    // Before Bullet's step: a large batch of fixed colliders is queued for the fixed tree in an
    // order that keeps that tree shallow.
    void BeforeStep();
    static constexpr int RebalanceBatch = 64;

private:
    void TrackUnsettled(ColliderRecord& collider);
    void PruneUnsettled();

    // Static colliders that may still sit in the broadphase's tree of moving proxies (just added or
    // just moved); the rest are in its tree of fixed ones.
    std::vector<ColliderRecord*> _unsettled;
    btAlignedObjectArray<const btDbvtNode*> _rayStack;
    std::vector<btDbvtProxy*> _proxies; // scratch of BeforeStep
    std::vector<btDbvtProxy*> _spread;
    int _settlingColliders = 0; // fixed collider objects added since the last rebuild
    int _stepsSinceAdded = 0;
    const PhysicsSettings& _settings;
    std::unique_ptr<btCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<PairFilter> _pairFilter;
    std::unique_ptr<btCollisionShape> _emptyShape;
    std::unique_ptr<btDiscreteDynamicsWorld> _world; // goes first: it lets go of every object
};

} // namespace Platform
