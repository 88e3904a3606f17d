#pragma once

#include "platform/math/Math.h"
#include "platform/physics/PhysicsHandle.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCompoundShape;
class btRigidBody;

namespace Platform {

class RaycastVehicle;
class Rigidbody;
struct ColliderRecord;
struct JointRecord;

// What the physics world keeps for a rigid body in it: the Bullet body, its compound shape made of
// the solid colliders, the triggers and wheels that ride on it, and what the last sync saw.
struct BodyRecord {
    BodyRecord();
    ~BodyRecord();
    BodyRecord(const BodyRecord&) = delete;
    BodyRecord& operator=(const BodyRecord&) = delete;
    BodyRecord(BodyRecord&&) noexcept;
    BodyRecord& operator=(BodyRecord&&) noexcept;
    // Back to a new record's state, once out of Bullet.
    void Reset();

    // A vehicle never sleeps: its wheels push it every step.
    bool IsVehicle() const { return vehicle != nullptr; }
    // Something solid in Bullet may touch it.
    bool IsSolid() const { return !solids.empty(); }
    bool IsInBullet() const;
    // The Bullet body's transform is the object's pose moved to the centre of mass.
    Vector3 ComOffset() const { return com * builtScale; } // in the unscaled local frame
    // The solid collider a Bullet contact names by child index (a lone shape is child 0).
    ColliderRecord* SolidAt(int childIndex) const;

    Rigidbody* owner = nullptr;
    PhysicsHandle handle;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound; // null when the body is one shape or none
    std::vector<ColliderRecord*> solids;       // compound children, in child order
    std::vector<ColliderRecord*> triggers;     // triggers that follow this body
    std::vector<JointRecord*> joints;          // hinges that use this body (as body or connected body)
    std::unique_ptr<RaycastVehicle> vehicle;
    std::size_t listIndex = 0; // slot in the world's body list
    Vector3 com{0.0f};         // centre of mass, local
    Vector3 builtScale{1.0f};  // the object's scale the shape was built at
    std::uint64_t syncedVersion = 0;
    int syncedLayer = 0;
    int depth = 0;          // transform depth, parents are written back first
    float dampingStep = -1; // fixed step the damping was converted for
    Vector3 preStepVelocity{0.0f};
    bool movedKinematically = false; // write the swept pose back after the step
};

} // namespace Platform
