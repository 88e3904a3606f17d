#pragma once

#include "platform/math/Math.h"
#include "platform/physics/PhysicsHandle.h"

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace Platform {

class Collider;
struct BodyRecord;

// What the physics world keeps for a collider in it. A collider is in exactly one of three places:
// a child of its body's compound shape, an object of its own (static, or a trigger that may ride
// on a body), or a wheel of its body's vehicle. Wheels and meshes with no triangles have no shape.
struct ColliderRecord {
    ColliderRecord();
    ~ColliderRecord();
    ColliderRecord(const ColliderRecord&) = delete;
    ColliderRecord& operator=(const ColliderRecord&) = delete;
    ColliderRecord(ColliderRecord&&) noexcept;
    ColliderRecord& operator=(ColliderRecord&&) noexcept;
    // Back to a new record's state, once out of Bullet.
    void Reset();

    bool IsCompoundChild() const { return childIndex >= 0; }
    bool IsOnVehicle() const { return wheelIndex >= 0; }
    bool HasObjectInBullet() const;

    Collider* owner = nullptr;
    PhysicsHandle handle;
    BodyRecord* body = nullptr; // the rigid body it belongs to; null when static
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // own object when static or a trigger
    Vector3 shapeScale{1.0f};
    std::uint32_t serial = 0;    // join order: a new serial every time the collider joins
    std::size_t listIndex = 0;   // slot in the world's collider list
    int childIndex = -1;         // slot in the body's compound; -1 when not in one
    int wheelIndex = -1;         // slot in the body's vehicle; -1 when on none
    Vector3 childPosition{0.0f}; // centre in the body object's unscaled frame
    Quaternion childRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float childVolume = 0;
    bool shapeDirty = false;
    std::uint64_t syncedVersion = 0;   // transform version at the last sync
    std::uint64_t relativeVersion = 0; // transform version minus the body's, for compound children
    int syncedLayer = 0;
};

} // namespace Platform
