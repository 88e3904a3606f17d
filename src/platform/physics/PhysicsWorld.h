#pragma once

#include "platform/core/EngineModule.h"
#include "platform/math/Math.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace Platform {

class Collider;
class ContactEvents;
class PhysicsRecords;
class HingeJoint;
class PairFilter;
class RayHitCallback;
class Rigidbody;
class Transform;
class WheelCollider;
struct BodyRecord;
struct ColliderRecord;
struct JointRecord;

// The physics world: a Bullet dynamics world stepped once per engine fixed step. Add it to the
// engine with `engine.AddModule(world)`; components find it through PhysicsWorld::Current(), the
// most recently created world still alive, in the same way objects find Engine::Current(). Create the
// world before the scenes that use it: components join it when they are enabled.
//
// One FixedStep, after every FixedUpdate:
//   1. transforms moved by code and kinematic moves go into Bullet; layer changes are applied;
//   2. Bullet steps once by the fixed step (no substeps);
//   3. the transforms of dynamic bodies follow their bodies (parents before children);
//   4. contacts and trigger overlaps are gathered into reused arrays, compared with the last step's,
//      and delivered: trigger exits, then trigger enters and stays and collision enters, each pair
//      in the order its colliders joined the world (see ContactEvents).
class PhysicsWorld final : public EngineModule {
public:
    static constexpr std::uint32_t AllLayers = PhysicsSettings::AllLayers;
    // Ray casts are clamped to this length: Bullet works in single precision.
    static constexpr float MaxRayDistance = 10000.0f;

    explicit PhysicsWorld(const PhysicsSettings& settings = PhysicsSettings());
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Current();
    static PhysicsWorld* CurrentOrNull();

    const PhysicsSettings& Settings() const { return _settings; }
    // Replaces gravity, layer names and the collision matrix; contacts are filtered again.
    void SetSettings(const PhysicsSettings& settings);
    void SetLayersCollide(int a, int b, bool collide);
    const Vector3& Gravity() const { return _settings.Gravity(); }
    void SetGravity(const Vector3& gravity);

    // The nearest solid collider on a layer of `layerMask` along the ray; triggers are ignored.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 std::uint32_t layerMask = AllLayers);
    bool Raycast(const Vector3& origin, const Vector3& direction,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 std::uint32_t layerMask = AllLayers);

    void FixedStep(float fixedDeltaTime) override;

    std::size_t BodyCount() const;
    std::size_t ColliderCount() const;
    std::uint64_t StepCount() const { return _stepCount; }

    // For the physics layer's own helpers: what a Bullet object (and, in a compound, its child)
    // stands for, and the records components' handles lead to (null once the world is gone).
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    static ColliderRecord* ColliderRecordOf(const btCollisionObject* object, int childIndex);
    static Rigidbody* BodyOf(const btCollisionObject* object);
    static PhysicsWorld* Find(std::uint32_t id);
    static BodyRecord* FindBody(const PhysicsHandle& handle);
    static ColliderRecord* FindCollider(const PhysicsHandle& handle);
    static JointRecord* FindJoint(const PhysicsHandle& handle);

private:
    friend class Collider;
    friend class Rigidbody;
    friend class WheelCollider;
    friend class HingeJoint;

    // Registration (called by components from OnEnable / OnDisable).
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RebuildCollider(Collider& collider);
    void AddJoint(HingeJoint& joint);
    void RemoveJoint(HingeJoint& joint);
    // The component's record when it is in this world.
    BodyRecord* RecordOf(const Rigidbody& body) const;
    ColliderRecord* RecordOf(const Collider& collider) const;
    JointRecord* RecordOf(const HingeJoint& joint) const;

    // Structure.
    BodyRecord* FindBodyFor(const Collider& collider, const BodyRecord* skip) const;
    void AttachCollider(ColliderRecord& collider, BodyRecord* body);
    void DetachCollider(ColliderRecord& collider, bool rebuild);
    void AttachWheel(ColliderRecord& wheel, BodyRecord* body);
    void DetachWheel(ColliderRecord& wheel);
    void RebuildBody(BodyRecord& body);
    void RemoveBodyFromBullet(BodyRecord& body);
    void AddBodyToBullet(BodyRecord& body);
    void EnsureInBullet(BodyRecord& body);
    void AddColliderObject(ColliderRecord& collider);
    void RemoveColliderObject(ColliderRecord& collider);
    void PlaceColliderObject(ColliderRecord& collider);
    void SetBodyPoseFromTransform(BodyRecord& body, bool teleport);
    void ApplyGravityFlag(BodyRecord& body);
    void ApplyCenterOfMass(BodyRecord& body, const Vector3& local);
    static Vector3 ComputedCenterOfMass(const BodyRecord& body);
    // Mass and inertia from the mass and the solid colliders (shared out by volume).
    static void UpdateMassProperties(BodyRecord& body);
    static void ShiftJointFrames(const BodyRecord& body, const Vector3& shift);
    void AddConstraint(JointRecord& joint, bool disableCollisions);
    void DestroyConstraint(JointRecord& joint);
    void DestroyJointsOf(BodyRecord& body);
    void MarkJointsPending() { _hasPendingJoints = true; }
    void RefilterAll();
    void BuildPendingJoints();

    // The step.
    void SyncToBullet(float dt);
    void SyncBody(BodyRecord& body, float dt);
    void SyncVehicles(float dt);
    void WriteBack();

    static std::uint32_t _nextId;
    std::uint32_t _id;
    PhysicsSettings _settings;
    std::unique_ptr<btCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btCollisionShape> _emptyShape; // bodies with no solid collider
    std::unique_ptr<PairFilter> _pairFilter;
    std::unique_ptr<RayHitCallback> _rayCallback;
    std::unique_ptr<ContactEvents> _events;
    std::unique_ptr<PhysicsRecords> _records;

    std::uint64_t _stepCount = 0;
    bool _hasPendingJoints = false;
    int _maxBodyDepth = 0;
    PhysicsWorld* _previous = nullptr;
    std::vector<Collider*> _scratchColliders;     // reused while re-homing colliders
    std::vector<ColliderRecord*> _scratchRecords; // the same, as records
};

} // namespace Platform
