#pragma once

#include "platform/physics/BodyRecord.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/JointRecord.h"
#include "platform/physics/RecordPool.h"

#include <cstdint>
#include <vector>

namespace Platform {

class Collider;
class HingeJoint;
class Rigidbody;

// Every record of one physics world, and the lists the world walks each step. The lists keep the
// order bodies, colliders and joints joined in, except that one leaving takes the last one's place.
class PhysicsRecords {
public:
    explicit PhysicsRecords(std::uint32_t world);

    BodyRecord& AddBody(Rigidbody& owner);
    void RemoveBody(BodyRecord& record);
    ColliderRecord& AddCollider(Collider& owner);
    void RemoveCollider(ColliderRecord& record);
    JointRecord& AddJoint(HingeJoint& owner);
    void RemoveJoint(JointRecord& record);

    BodyRecord* FindBody(const PhysicsHandle& handle) { return _bodyPool.Find(handle); }
    ColliderRecord* FindCollider(const PhysicsHandle& handle) { return _colliderPool.Find(handle); }
    JointRecord* FindJoint(const PhysicsHandle& handle) { return _jointPool.Find(handle); }

    const std::vector<BodyRecord*>& Bodies() const { return _bodies; }
    const std::vector<ColliderRecord*>& Colliders() const { return _colliders; } // wheels included
    const std::vector<JointRecord*>& Joints() const { return _joints; }

private:
    template <class Record, class Owner>
    Record& Enlist(RecordPool<Record>& pool, std::vector<Record*>& list, Owner& owner);
    template <class Record>
    static void Unlist(RecordPool<Record>& pool, std::vector<Record*>& list, Record& record);

    std::uint32_t _world;
    RecordPool<BodyRecord> _bodyPool;
    RecordPool<ColliderRecord> _colliderPool;
    RecordPool<JointRecord> _jointPool;
    std::vector<BodyRecord*> _bodies;
    std::vector<ColliderRecord*> _colliders;
    std::vector<JointRecord*> _joints;
    std::uint32_t _nextSerial = 0;
};

} // namespace Platform
