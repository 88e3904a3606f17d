#pragma once

#include "platform/physics/PhysicsHandle.h"

#include <cstddef>
#include <memory>

class btHingeConstraint;

namespace Platform {

class HingeJoint;
struct BodyRecord;

// What the physics world keeps for a hinge in it: the Bullet constraint once both bodies are in the
// world, and the bodies it was built on.
struct JointRecord {
    JointRecord();
    ~JointRecord();
    JointRecord(const JointRecord&) = delete;
    JointRecord& operator=(const JointRecord&) = delete;
    JointRecord(JointRecord&&) noexcept;
    JointRecord& operator=(JointRecord&&) noexcept;
    // Back to a new record's state, once out of Bullet.
    void Reset();

    bool IsBuilt() const { return constraint != nullptr; }

    HingeJoint* owner = nullptr;
    PhysicsHandle handle;
    std::unique_ptr<btHingeConstraint> constraint;
    BodyRecord* bodyA = nullptr;
    BodyRecord* bodyB = nullptr; // null when hinged to the world
    std::size_t listIndex = 0;   // slot in the world's joint list
};

} // namespace Platform
