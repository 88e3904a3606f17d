#pragma once

#include <cstdint>

namespace Platform {

class BodyBuilder;
class BulletWorld;
class ContactEvents;
class PhysicsRecords;
class PhysicsRegistration;
class PhysicsSettings;
struct BodyRecord;

// One fixed step of a physics world:
//   1. transforms moved by code and kinematic moves go into Bullet; layer changes are applied;
//      the wheels are cast and push their bodies;
//   2. Bullet steps once by the fixed step (no substeps);
//   3. the transforms of dynamic bodies follow their bodies (parents before children);
//   4. contacts and trigger overlaps are gathered and delivered (see ContactEvents).
class PhysicsStep {
public:
    PhysicsStep(const PhysicsSettings& settings, PhysicsRecords& records, BulletWorld& bullet,
                BodyBuilder& builder, PhysicsRegistration& registration, ContactEvents& events);

    void Run(float fixedDeltaTime);
    std::uint64_t Count() const { return _count; }

private:
    void SyncToBullet(float dt);
    void SyncBody(BodyRecord& body, float dt);
    void SyncColliderObjects();
    void SyncVehicles(float dt);
    void SyncBouncingLimits();
    void WriteBack();

    const PhysicsSettings& _settings;
    PhysicsRecords& _records;
    BulletWorld& _bullet;
    BodyBuilder& _builder;
    PhysicsRegistration& _registration;
    ContactEvents& _events;
    std::uint64_t _count = 0;
    int _maxBodyDepth = 0;
};

} // namespace Platform
