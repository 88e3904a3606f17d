/*
 * Feeds the state of the running game into one 64-bit number, so that two runs can be compared by
 * a single value. Of gathers the numbers in a fixed order: counters, random state, statistics, the
 * truck, then the rigid bodies of the loaded scenes. Each typed Add breaks its value down until
 * AddByte mixes single bytes into the running hash. Because each byte is mixed into the result of
 * those before it, the order and width of the values are part of the fingerprint.
 */
#include "app/WorldStateHash.h"

#include "core/StatService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

#include <bit>
#include <fmt/format.h>
#include <vector>

namespace Quorvane {

namespace {

void AddBody(WorldStateHash& hash, const Platform::Rigidbody& body) {
    hash.Add(body.Position());
    hash.Add(body.Rotation());
    hash.Add(body.Velocity());
    hash.Add(body.AngularVelocity());
    hash.Add(body.IsSleeping());
}

void AddTruck(WorldStateHash& hash, const TruckView& truck) {
    hash.Add(truck.GetTransform().Position());
    hash.Add(truck.GetTransform().Rotation());
    // A truck without a body adds no bytes here; no zeros stand in for it.
    if (const Platform::Rigidbody* body = truck.GetRigidbody()) {
        AddBody(hash, *body);
        hash.Add(body->CenterOfMass());
    }
    hash.Add(truck.ForwardSpeed());
    hash.Add(truck.SteeringAngle());
    hash.Add(truck.GroundPercent());
    hash.Add(static_cast<std::int32_t>(truck.SpeedStatus()));
    hash.Add(static_cast<std::int32_t>(truck.TargetGears()));
    hash.Add(truck.Breaking());
    hash.Add(truck.Finished());
    for (const auto* wheels : {&truck.SteeringWheels(), &truck.OtherWheels()}) {
        for (const Platform::Ref<Platform::WheelCollider>& wheel : *wheels) {
            if (const Platform::WheelCollider* collider = wheel.Get()) {
                Platform::Vector3 position;
                Platform::Quaternion rotation;
                collider->GetWorldPose(position, rotation);
                hash.Add(position);
                hash.Add(rotation);
                hash.Add(collider->IsGrounded());
            }
        }
    }
}

} // namespace

std::uint64_t WorldStateHash::Of(const Services::TruckService& trucks, const Services::StatService& stats) {
    WorldStateHash hash;
    hash.Add(static_cast<std::uint64_t>(Platform::Time::FrameCount()));
    // With no physics world the three counts go in as zeros, the same as an empty world that has
    // not stepped yet.
    const Platform::PhysicsWorld* physics = Platform::PhysicsWorld::CurrentOrNull();
    hash.Add(physics != nullptr ? physics->StepCount() : 0u);
    hash.Add(static_cast<std::uint64_t>(physics != nullptr ? physics->BodyCount() : 0u));
    hash.Add(static_cast<std::uint64_t>(physics != nullptr ? physics->ColliderCount() : 0u));
    const Platform::Random::State random = Platform::Random::GetState();
    for (const std::uint32_t word : {random.x, random.y, random.z, random.w}) {
        hash.Add(word);
    }
    hash.Add(Platform::Random::DrawCount());
    hash.Add(static_cast<std::int32_t>(stats.ZombieSlain()));
    hash.Add(static_cast<std::int32_t>(stats.PizzaCount()));
    hash.Add(stats.LevelProgress());
    hash.Add(stats.TimeSinceLevelStarted());

    const TruckView* truck = trucks.Truck();
    // The presence flag goes in first, so a missing truck still leaves its mark on the hash.
    hash.Add(truck != nullptr);
    if (truck != nullptr) {
        AddTruck(hash, *truck);
    }

    // Once per level end: the list may allocate.
    std::vector<Platform::Rigidbody*> bodies;
    const Platform::SceneManager& scenes = Platform::Engine::Current().Scenes();
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i) {
        for (const Platform::GameObject* root : scenes.GetSceneAt(i).RootObjects()) {
            root->GetComponentsInChildren(bodies);
        }
    }
    // The count precedes the bodies, so one appearing or vanishing changes the input even before
    // their poses are read.
    hash.Add(static_cast<std::uint64_t>(bodies.size()));
    for (const Platform::Rigidbody* body : bodies) {
        AddBody(hash, *body);
    }
    return hash.Value();
}

// Zero-padded to a fixed width: 255 becomes 00000000000000ff.
std::string WorldStateHash::Text(std::uint64_t hash) {
    return fmt::format("{:016x}", hash);
}

// Xor comes before the multiply, as FNV-1a requires; the product wraps modulo 2^64, which is well
// defined for unsigned values.
void WorldStateHash::AddByte(std::uint8_t byte) {
    _hash ^= byte;
    _hash *= 0x100000001b3ull;
}

// Shifting takes the low byte first whatever the host's byte order: 0x0102 feeds 02, 01, then six
// zero bytes. The 32-bit overload feeds only four, so a value's type affects the hash.
void WorldStateHash::Add(std::uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) {
        AddByte(static_cast<std::uint8_t>(value >> shift));
    }
}

void WorldStateHash::Add(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        AddByte(static_cast<std::uint8_t>(value >> shift));
    }
}

// 1.0f goes in as 0x3f800000. 0.0f and -0.0f compare equal but hash differently, since their sign
// bits differ.
void WorldStateHash::Add(float value) {
    Add(std::bit_cast<std::uint32_t>(value));
}

void WorldStateHash::Add(const Platform::Vector3& value) {
    Add(value.x);
    Add(value.y);
    Add(value.z);
}

void WorldStateHash::Add(const Platform::Quaternion& value) {
    Add(value.w);
    Add(value.x);
    Add(value.y);
    Add(value.z);
}

} // namespace Quorvane
