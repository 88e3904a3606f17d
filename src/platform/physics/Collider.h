#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"
#include "platform/physics/PhysicsHandle.h"

#include <cstdint>
#include <memory>

class btCollisionShape;

namespace Platform {

class FieldVisitor;
class PhysicsWorld;
class Rigidbody;
struct ColliderRecord;

// A shape on a game object. A collider below a rigid body (on its object or on a child) is part of
// that body's compound shape; one with no rigid body above it is static. A trigger detects overlaps
// (OnTriggerEnter/Stay/Exit) and pushes nothing; ray casts pass through triggers.
//
// A collider joins the physics world when it is enabled and active, and leaves it when disabled or
// destroyed; from then on it is in no event and no query.
class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    // Offset of the shape in the object's local space.
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);

    // The rigid body this collider belongs to, or null when static or not in a world.
    Rigidbody* AttachedRigidbody() const;
    bool IsInWorld() const { return Record() != nullptr; }

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Fields written directly (tools, loaders): joins the world again with them.
    void OnValidate() override;

protected:
    // The Bullet shape at the given absolute scale of the object; null when the collider has no
    // solid shape of its own (wheels).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const = 0;
    // Volume at that scale; rigid bodies share their mass out by volume.
    virtual float Volume(const Vector3& scale) const = 0;
    // Triangle meshes are static whatever is above them.
    virtual bool CanBeInRigidbody() const { return true; }
    // Wheels are driven by their rigid body's vehicle, not by shapes.
    virtual bool IsWheel() const { return false; }
    // Rebuilds the shape after a dimension changed.
    void ShapeChanged();
    // `_center`, for colliders that declare their own fields.
    void CenterField(FieldVisitor& v);
    PhysicsWorld* World() const;
    // The world's record of this collider; null outside a world.
    ColliderRecord* Record() const;

private:
    friend class BodyBuilder;
    friend class ContactEvents;
    friend class PhysicsRegistration;

    // For the world's parts.
    void SetRecord(const PhysicsHandle& record) { _record = record; }
    // Builds the record's shape at the given absolute scale of the object.
    void BuildShape(ColliderRecord& record, const Vector3& scale) const;

    PhysicsHandle _record;

    bool _isTrigger = false;
    Vector3 _center{0.0f};
};

} // namespace Platform
