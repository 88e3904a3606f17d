#pragma once

#include "platform/core/EngineModule.h"
#include "platform/math/Math.h"
#include "platform/physics/ColliderBox.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <span>

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRaycastVehicle;

namespace Platform {

class BodyBuilder;
class BoxQueryCallback;
class BulletWorld;
class Collider;
class ContactEvents;
class HingeJoint;
class PhysicsRecords;
class PhysicsRegistration;
class PhysicsStep;
class RayHitCallback;
class Rigidbody;
class WheelCollider;
struct BodyRecord;
struct ColliderRecord;
struct JointRecord;

// The physics world: a Bullet dynamics world stepped once per engine fixed step. Add it to the
// engine with `engine.AddModule(world)`; components find it through PhysicsWorld::Current(), the
// most recently created world still alive, in the same way objects find Engine::Current(). Create the
// world before the scenes that use it: components join it when they are enabled.
//
// One FixedStep, after every FixedUpdate (see PhysicsStep): transforms moved by code go into Bullet,
// Bullet steps once, dynamic bodies' transforms follow, and contacts are delivered: trigger exits,
// then trigger enters and stays and collision enters, each pair in the order its colliders joined
// the world (see ContactEvents).
//
// The world owns the records of the components in it (PhysicsRecords); components hold handles.
// Its parts: BulletWorld (Bullet's objects), PhysicsRegistration (components joining and
// leaving), BodyBuilder (compound shapes, centre of mass, mass) and PhysicsStep.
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

    enum class Triggers { Ignore, Hit };

    // The nearest solid collider on a layer of `layerMask` along the ray; triggers are ignored
    // unless asked for.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 std::uint32_t layerMask = AllLayers, Triggers triggers = Triggers::Ignore);
    bool Raycast(const Vector3& origin, const Vector3& direction,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 std::uint32_t layerMask = AllLayers);
    // As Raycast, against static colliders only (none on a rigid body): much cheaper where a crowd
    // of moving bodies stands around the ray, as under each of a horde's zombies.
    bool RaycastStatic(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                       std::uint32_t layerMask);

    // The colliders on a layer of `layerMask` whose world bounds meet the box from `min` to `max`
    // (triggers only if asked for), as boxes, into `out` in no particular order. Returns how many
    // met it: more than `out` holds when some were left out.
    std::size_t OverlapBoxes(const Vector3& min, const Vector3& max, std::span<ColliderBox> out,
                             std::uint32_t layerMask = AllLayers, Triggers triggers = Triggers::Ignore);

    void FixedStep(float fixedDeltaTime) override;

    // For benchmarks that hold the game's physics against bare Bullet: Bullet's own world, and the
    // vehicles each step drives before Bullet steps (into `out`; returns how many there are).
    btDiscreteDynamicsWorld& NativeWorld();
    std::size_t NativeVehicles(std::span<btRaycastVehicle*> out) const;

    std::size_t BodyCount() const;
    std::size_t ColliderCount() const;
    std::uint64_t StepCount() const;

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
    bool Cast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
              std::uint32_t layerMask, Triggers triggers, bool staticOnly);

    friend class Collider;
    friend class Rigidbody;
    friend class WheelCollider;
    friend class HingeJoint;

    // For the components.
    PhysicsRegistration& Registration() { return *_registration; }
    BodyBuilder& Builder() { return *_builder; }
    BulletWorld& Bullet() { return *_bullet; }

    static std::uint32_t _nextId;
    std::uint32_t _id;
    PhysicsSettings _settings;
    // Declared in this order so that Bullet lets go of every object before the records that own
    // them go.
    std::unique_ptr<PhysicsRecords> _records;
    std::unique_ptr<BulletWorld> _bullet;
    std::unique_ptr<BodyBuilder> _builder;
    std::unique_ptr<PhysicsRegistration> _registration;
    std::unique_ptr<ContactEvents> _events;
    std::unique_ptr<PhysicsStep> _step;
    std::unique_ptr<RayHitCallback> _rayCallback;
    std::unique_ptr<BoxQueryCallback> _boxCallback;
};

} // namespace Platform
