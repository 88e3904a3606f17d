#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

class BodyBuilder;
class BulletWorld;
class Collider;
class HingeJoint;
class PhysicsRecords;
class Rigidbody;
struct BodyRecord;
struct ColliderRecord;
struct JointRecord;

// Components joining and leaving one physics world, and where each collider goes: into the
// compound of the nearest rigid body above it (its solids), onto that body as a trigger or a wheel,
// or into Bullet as a static object of its own. A body that leaves hands its colliders to the next
// body up; hinges wait until both their bodies are in the world.
class PhysicsRegistration {
public:
    PhysicsRegistration(std::uint32_t world, PhysicsRecords& records, BulletWorld& bullet,
                        BodyBuilder& builder);

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // After a dimension of the collider changed.
    void RebuildCollider(Collider& collider);
    void RebuildCollider(ColliderRecord& collider);
    void AddJoint(HingeJoint& joint);
    void RemoveJoint(HingeJoint& joint);

    // The component's record when it is in this world.
    BodyRecord* RecordOf(const Rigidbody& body) const;
    ColliderRecord* RecordOf(const Collider& collider) const;
    JointRecord* RecordOf(const HingeJoint& joint) const;

    // Layers or the collision matrix changed: every object is filtered again.
    void RefilterAll();

    void AddConstraint(JointRecord& joint, bool disableCollisions);
    // Takes the hinge out of Bullet and off its bodies.
    void DestroyConstraint(JointRecord& joint);
    // The world is going away: Bullet lets go of every constraint, and each body keeps the centre
    // of mass it had, as one leaving the world does.
    void Release();
    void MarkJointsPending() { _hasPendingJoints = true; }
    bool HasPendingJoints() const { return _hasPendingJoints; }
    void BuildPendingJoints();

private:
    BodyRecord* FindBodyFor(const Collider& collider, const BodyRecord* skip) const;
    void AttachCollider(ColliderRecord& collider, BodyRecord* body);
    void DetachCollider(ColliderRecord& collider, bool rebuild);
    void AttachWheel(ColliderRecord& wheel, BodyRecord* body);
    void DetachWheel(ColliderRecord& wheel);
    void DestroyJointsOf(BodyRecord& body);

    std::uint32_t _world;
    PhysicsRecords& _records;
    BulletWorld& _bullet;
    BodyBuilder& _builder;
    bool _hasPendingJoints = false;
    std::vector<Collider*> _scratchColliders;     // reused while re-homing colliders
    std::vector<ColliderRecord*> _scratchRecords; // the same, as records
};

} // namespace Platform
