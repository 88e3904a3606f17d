#pragma once

#include "platform/math/Math.h"

#include <memory>

class btBroadphaseInterface;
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

    void AddColliderObject(ColliderRecord& collider);
    void RemoveColliderObject(ColliderRecord& collider);
    void PlaceColliderObject(ColliderRecord& collider);

private:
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
