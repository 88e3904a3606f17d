/*
 * Builds a synthetic driving scene directly on the physics module, without the game host, and
 * measures what one fixed step costs in time and allocations. The scene's constructor sets up the
 * ground, obstacles, truck and zombies, after which every step moves the zombies, drives the truck
 * and advances the world. One benchmark runs the steps alone and the other also switches zombies
 * off and on before each step. Both run 500 steps before taking their counter baselines, so
 * first-time allocations stay out of the results.
 */
#include "AllocationCounter.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletAllocator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
using namespace Platform;

// One zombie's circular path: it stays radius away from center, and phase is its starting angle in
// radians. The transform belongs to the game object and is only borrowed here.
struct Zombie {
    Transform* transform;
    Vector3 center;
    float radius;
    float phase;
};

// The game's busiest physics: the truck on a road of chunk meshes among obstacles, with a horde
// of kinematic trigger zombies moving every step.
class HordeScene {
public:
    HordeScene() : _engine(&_clock), _physics(LoadSettings()) {
        _engine.AddModule(_physics);
        const PhysicsSettings& settings = _physics.Settings();
        // Layers are looked up by name in the loaded settings, so the scene follows the game's
        // physics.json instead of fixed numbers.
        const int ground = settings.NameToLayer("Ground");
        const int truck = settings.NameToLayer("Truck");
        const int zombie = settings.NameToLayer("Zombie");
        const int obstacle = settings.NameToLayer("Obstacle");

        // 10 x 10 chunks of 20 m, each a mesh of 4 x 4 cells.
        for (int cz = 0; cz < 10; ++cz) {
            for (int cx = 0; cx < 10; ++cx) {
                GameObject& chunk = GameObject::Create("Chunk");
                chunk.SetLayer(ground);
                // Chunk vertices run from 0 to 20, so origins from -100 to 80 tile the ground from
                // -100 to 100 without gaps.
                chunk.GetTransform().SetPosition({-100.0f + cx * 20.0f, 0, -100.0f + cz * 20.0f});
                std::vector<Vector3> vertices;
                std::vector<int> triangles;
                for (int z = 0; z <= 4; ++z) {
                    for (int x = 0; x <= 4; ++x) {
                        vertices.emplace_back(x * 5.0f, 0, z * 5.0f);
                    }
                }
                for (int z = 0; z < 4; ++z) {
                    for (int x = 0; x < 4; ++x) {
                        // A row has 5 vertices, so i + 5 is the same column one row on. Cell 0
                        // gives triangles 0, 5, 1 and 1, 5, 6; both wind the same way, with the
                        // cross product of their edges pointing up. Changing the grid size means
                        // changing this stride too.
                        const int i = z * 5 + x;
                        triangles.insert(triangles.end(), {i, i + 5, i + 1, i + 1, i + 5, i + 6});
                    }
                }
                chunk.AddComponent<MeshCollider>().SetMesh(vertices, triangles);
            }
        }
        for (int i = 0; i < 30; ++i) {
            GameObject& box = GameObject::Create("Obstacle");
            box.SetLayer(obstacle);
            const float angle = static_cast<float>(i) * 0.7f;
            // Distances cycle through 45, 54, 63, 72 and 81, which keeps the obstacles outside the
            // zombies' loops around the 30 m circle and still on the ground mesh.
            const float distance = 45.0f + static_cast<float>(i % 5) * 9.0f;
            box.GetTransform().SetPosition({std::cos(angle) * distance, 0.75f, std::sin(angle) * distance});
            box.AddComponent<BoxCollider>().SetSize({1.5f, 1.5f, 1.5f});
        }

        // The truck: a compound hull and four wheels, driving a circle of about 30 m radius.
        GameObject& car = GameObject::Create("Truck");
        car.SetLayer(truck);
        car.GetTransform().SetPosition({30, 1.2f, 0});
        // The hull, cabin and wheels are children without a Rigidbody of their own; the truck's
        // single body is added to the parent below.
        GameObject& hull = GameObject::Create("Hull");
        hull.SetLayer(truck);
        hull.GetTransform().SetParent(&car.GetTransform(), false);
        hull.AddComponent<BoxCollider>().SetSize({2, 1, 4});
        GameObject& cabin = GameObject::Create("Cabin");
        cabin.SetLayer(truck);
        cabin.GetTransform().SetParent(&car.GetTransform(), false);
        cabin.GetTransform().SetLocalPosition({0, 0.9f, 1});
        cabin.AddComponent<BoxCollider>().SetSize({1.8f, 0.8f, 1.5f});
        for (int i = 0; i < 4; ++i) {
            GameObject& wheel = GameObject::Create("Wheel");
            wheel.SetLayer(truck);
            wheel.GetTransform().SetParent(&car.GetTransform(), false);
            // Wheels 0 and 1 sit at z 1.4, left and right, and wheels 2 and 3 at z -1.4. Step
            // relies on this order when it steers the first two.
            wheel.GetTransform().SetLocalPosition({i % 2 == 1 ? 0.9f : -0.9f, -0.3f, i < 2 ? 1.4f : -1.4f});
            WheelCollider& collider = wheel.AddComponent<WheelCollider>();
            collider.SetRadius(0.4f);
            _wheels.push_back(&collider);
        }
        _truck = &car.AddComponent<Rigidbody>();
        _truck->SetMass(1000);
        // Mass centred below the origin makes the truck harder to tip while it circles.
        _truck->SetCenterOfMass({0, -0.4f, 0});

        // 80 zombies on small loops around the truck's circle.
        for (int i = 0; i < 80; ++i) {
            GameObject& object = GameObject::Create("Zombie");
            object.SetLayer(zombie);
            // Neighbours are 360 / 80 = 4.5 degrees apart, so zombie 20 has its center at a
            // quarter turn, x 0 and z 30.
            const float angle = static_cast<float>(i) * (2.0f * Math::Pi / 80.0f);
            const Vector3 center(std::cos(angle) * 30.0f, 1, std::sin(angle) * 30.0f);
            object.GetTransform().SetPosition(center);
            auto& capsule = object.AddComponent<CapsuleCollider>();
            capsule.SetRadius(0.3f);
            capsule.SetHeight(1.8f);
            capsule.SetTrigger(true);
            // A kinematic body is not pushed by forces or contacts, so the positions written in
            // Step decide where the zombie goes.
            object.AddComponent<Rigidbody>().SetKinematic(true);
            // Using the index as the phase puts the zombies at different points of their loops, so
            // they do not all move in the same direction at once.
            _zombies.push_back(Zombie{&object.GetTransform(), center, 2.5f, static_cast<float>(i)});
        }
    }

    // What the game does in a fixed step, then the physics step itself.
    void Step() {
        ++_step;
        // The factor matches the 0.02 passed to FixedStep, which keeps the zombies' motion in step
        // with simulated time. At 0.8 radians per second and radius 2.5 a zombie covers about 0.04
        // per step.
        const float t = static_cast<float>(_step) * 0.02f;
        for (const Zombie& zombie : _zombies) {
            const float a = t * 0.8f + zombie.phase;
            zombie.transform->SetPosition(zombie.center +
                                          Vector3(std::cos(a), 0, std::sin(a)) * zombie.radius);
        }
        _wheels[0]->SetSteerAngle(-8);
        _wheels[1]->SetSteerAngle(-8);
        const float speed = glm::length(_truck->Velocity());
        // The push is proportional to the missing speed: 9600 at rest, 1600 at speed 10, and
        // negative above 12, where it slows the truck. This holds a steady pace without setting
        // the velocity directly.
        _truck->AddRelativeForce({0, 0, 800.0f * (12.0f - speed)});
        _physics.FixedStep(0.02f);
    }

    // Takes `count` zombies out of the world and puts them back (the horde's spawns and deaths).
    void Churn(int count) {
        for (int i = 0; i < count; ++i) {
            // The running index carries on between calls and wraps at the end of the list. With a
            // count of 10, the first call takes zombies 0 to 9, the next 10 to 19, and after eight
            // calls each of the 80 has had a turn.
            GameObject& zombie = _zombies[_churned++ % _zombies.size()].transform->GetGameObject();
            zombie.SetActive(false);
            zombie.SetActive(true);
        }
    }

    const Rigidbody& Truck() const { return *_truck; }

private:
    // Static because it runs in the constructor's initializer list, before the physics world
    // exists. There is nothing to measure without the settings, so a failed load prints its error
    // and ends the process.
    static PhysicsSettings LoadSettings() {
        std::string error;
        AssetDatabase assets(QUORVANE_ASSETS_DIR);
        auto settings = PhysicsSettings::Load(assets, "physics.json", error);
        if (!settings) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        return *settings;
    }

    // Members are built in this order, and the engine is given the clock's address, so the clock
    // must stay declared before the engine.
    ManualClock _clock;
    Engine _engine;
    PhysicsWorld _physics;
    Rigidbody* _truck = nullptr;
    std::vector<WheelCollider*> _wheels;
    std::vector<Zombie> _zombies;
    std::uint64_t _step = 0;
    std::size_t _churned = 0;
};

// One physics step: the truck, 80 kinematic trigger zombies moving, 30 obstacles, 100 road meshes.
void BM_PhysicsStepHorde(benchmark::State& state) {
    HordeScene scene;
    for (int i = 0; i < 500; ++i) { // settle, let every pair and pool form once
        scene.Step();
    }
    std::vector<double> micros;
    // Reserving about a million samples before the allocation baseline is read keeps the
    // benchmark's own buffer out of the count. The size check in the loop drops later samples
    // rather than let the vector grow.
    micros.reserve(1u << 20);
    const std::uint64_t news = Bench::AllocationCount();
    // Bullet does not allocate through operator new; its heap is counted by its allocator.
    const std::uint64_t bulletHeap = BulletAllocator::HeapAllocations();
    const std::uint64_t bulletRequests = BulletAllocator::Requests();
    std::uint64_t steps = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Step();
        const auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity()) {
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        ++steps;
    }
    const double count = static_cast<double>(steps);
    state.counters["allocs_per_step"] = static_cast<double>(Bench::AllocationCount() - news) / count;
    state.counters["bullet_heap_allocs_per_step"] =
        static_cast<double>(BulletAllocator::HeapAllocations() - bulletHeap) / count;
    state.counters["bullet_blocks_per_step"] =
        static_cast<double>(BulletAllocator::Requests() - bulletRequests) / count;
    // Only the middle element has to be in its sorted place, so a full sort is not needed. With an
    // even number of samples this picks the upper of the two middle ones: for 4 samples, the third
    // smallest.
    std::nth_element(micros.begin(), micros.begin() + static_cast<std::ptrdiff_t>(micros.size() / 2),
                     micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    // Shows whether the truck was still driving near its target speed of 12, since a stuck truck
    // would make for a different load.
    state.counters["truck_speed"] = glm::length(scene.Truck().Velocity());
}
// The library repeats the function with more iterations until the minimum time is reached, and
// each call builds and settles a new scene.
BENCHMARK(BM_PhysicsStepHorde)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Ten zombies leave the world and join it again, then one physics step: what joining and leaving
// cost on top of BM_PhysicsStepHorde.
void BM_PhysicsJoinLeaveHorde(benchmark::State& state) {
    HordeScene scene;
    // The settling steps churn as well, so storage needed for leaving and joining has been through
    // 5000 rounds before counting starts.
    for (int i = 0; i < 500; ++i) {
        scene.Churn(10);
        scene.Step();
    }
    const std::uint64_t news = Bench::AllocationCount();
    const std::uint64_t bulletHeap = BulletAllocator::HeapAllocations();
    std::uint64_t steps = 0;
    for (auto _ : state) {
        scene.Churn(10);
        scene.Step();
        ++steps;
    }
    const double count = static_cast<double>(steps);
    // Covers the churn and the step together; the share of the churn is the difference from the
    // other benchmark's counter of the same name.
    state.counters["allocs_per_step"] = static_cast<double>(Bench::AllocationCount() - news) / count;
    state.counters["bullet_heap_allocs_per_step"] =
        static_cast<double>(BulletAllocator::HeapAllocations() - bulletHeap) / count;
}
BENCHMARK(BM_PhysicsJoinLeaveHorde)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
} // namespace
