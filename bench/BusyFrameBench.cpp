/*
 * Measures what a crowded frame of the game costs in time and allocations, and how that compares
 * with Bullet alone. BusyLevel starts a headless game on a hand-driven clock, gets the truck
 * moving, adds the load and plays the warm-up; MeasureBusyFrames then plays the measured frames
 * for the load and horde benchmarks. The last benchmark also makes a BareCopy of the level's
 * physics world and steps it before the game's own frames. Times come from the level's two running
 * totals, which callers set to zero once it is built, because the warm-up adds to them as well.
 */
#include "AllocationCounter.h"
#include "app/AutoSteer.h"
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "core/GameContext.h"
#include "core/GameViewModel.h"
#include "core/MainSceneLauncher.h"
#include "finish/PizzaService.h"
#include "horde/HordeService.h"
#include "horde/ZombieView.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/di/Container.h"
#include "platform/di/ITemplateFactory.h"
#include "platform/physics/PhysicsWorld.h"
#include "road/RoadPathController.h"
#include "road/RoadPathService.h"
#include "road/RoadService.h"
#include "truck/TrafficCarController.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

#include <array>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
using namespace Quorvane;
using Clock = std::chrono::steady_clock;

constexpr int WarmUpFrames = 180; // the spawned horde spreads over its sections
constexpr int MeasuredFrames = 120;

// What a busy frame holds besides the level and the truck.
enum Load : int { Horde = 1, Traffic = 2, Pizza = 4, Everything = Horde | Traffic | Pizza };

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// The first level with the truck at its cruising speed and, as asked: `zombies` in the horde
// across its sections (joining from beside the truck, as standing ones do) and 40 standing along
// the road ahead; ten traffic cars, five ahead in the truck's lane and five oncoming, on the
// road's edges; a full pizza stack on the roof. The automatic player steers.
class BusyLevel {
public:
    // The data directory is emptied first, so that nothing an earlier run left there reaches this
    // level. When the host fails to start or a traffic template is bad, the constructor returns
    // early with the reason in _error. Callers check Error() before anything else, since _trucks
    // and _horde may still be null.
    BusyLevel(int load, int zombies) : _data(std::filesystem::temp_directory_path() / "quorvane-busy-bench") {
        std::filesystem::remove_all(_data);
        _options.headless = true;
        _options.dataDir = _data.string();
        _host.emplace(_options, _clock);
        if (!_host->Start(_error)) {
            return;
        }
        MainSceneLauncher::SetActiveForTests(false);
        Platform::Container& container = *_host->Context().GetContainer();
        _trucks = &container.Resolve<Services::TruckService>();
        _horde = &container.Resolve<Services::HordeService>();
        container.Resolve<GameViewModel>().StartCurrentLevel();
        // Waits until the truck exists and has reached 18, for at most 600 frames. _player is
        // still empty here, so Frame steps the game without steering.
        for (int i = 0; i < 600 && (_trucks->Truck() == nullptr || _trucks->Velocity() < 18.0f); ++i) {
            Frame();
        }
        auto& road = container.Resolve<Services::RoadPathService>();
        const float roadWidth = container.Resolve<Services::RoadService::Settings>().RoadWidth();
        _player.emplace(road, roadWidth);
        if ((load & Horde) != 0) {
            SpawnHorde(container, zombies);
        }
        if ((load & Traffic) != 0 && !SpawnTraffic(container, road, roadWidth)) {
            return;
        }
        if ((load & Pizza) != 0) {
            container.Resolve<Services::PizzaService>().AddPizza(
                container.Resolve<Services::PizzaService::Settings>().MaxStack());
        }
        for (int i = 0; i < WarmUpFrames; ++i) {
            Frame();
        }
    }
    ~BusyLevel() { std::filesystem::remove_all(_data); }

    const std::string& Error() const { return _error; }
    GameHost& Host() { return *_host; }
    int HordeCount() const { return _horde->Count(); }
    bool TruckDriving() const { return _trucks->Truck() != nullptr && !_trucks->Truck()->Finished(); }

    // One frame: the game's, then the automatic player's; seconds spent in each are added up.
    void Frame() {
        // The clock moves by a fixed frame time and not by real time, so a slow machine plays the
        // same simulated frames as a fast one. The reading taken after the step ends one interval
        // and starts the next, leaving no gap between the two totals.
        _clock.Advance(_options.frameTime);
        const auto begin = Clock::now();
        _host->Step();
        const auto stepped = Clock::now();
        if (_player) {
            _player->Frame(_trucks->Truck());
        }
        stepWall += Seconds(stepped - begin);
        playerWall += Seconds(Clock::now() - stepped);
    }

    double stepWall = 0.0;
    double playerWall = 0.0;

private:
    void SpawnHorde(Platform::Container& container, int zombies) {
        auto& settings = container.Resolve<Services::HordeService::Settings>();
        auto& factory = container.Resolve<Platform::ITemplateFactory<ZombieView>>();
        const Platform::Vector3 at = _trucks->TruckPosition();
        // Rows of nine across the road, x from -4 to 4, each zombie 0.1 further back than the
        // last. Zombie 0 stands at x -4, 2 behind the truck; zombie 10 at x -3, 3 behind.
        for (int i = 0; i < zombies; ++i) {
            ZombieView& joiner = factory.Create(*settings.Template());
            joiner.GetTransform().SetPosition(Platform::Vector3(static_cast<float>(i % 9) - 4.0f, 0.0f,
                                                                at.z - 2.0f - 0.1f * static_cast<float>(i)));
        }
        // Alternately left and right at 4.5 from the middle, 7 apart, from 80 to 353 ahead of the
        // truck.
        for (int i = 0; i < 40; ++i) {
            ZombieView& standing = factory.Create(*settings.Template());
            standing.GetTransform().SetPosition(Platform::Vector3(
                i % 2 == 0 ? -4.5f : 4.5f, 0.0f, at.z + 80.0f + 7.0f * static_cast<float>(i)));
        }
    }

    bool SpawnTraffic(Platform::Container& container, Services::RoadPathService& road, float roadWidth) {
        Platform::Engine& engine = Platform::Engine::Current();
        const float start = _trucks->Truck()->SplinePosition();
        // Cars stand 25 apart, from 60 to 285 ahead of the truck. Odd ones are oncoming, and the
        // side changes after each pair, so both kinds get both edges: 0 and 1 on the positive
        // side, 2 and 3 on the negative, 4 and 5 on the positive again.
        for (int i = 0; i < 10; ++i) {
            const bool oncoming = i % 2 == 1;
            const Platform::GameObject* original = _host->Assets().LoadTemplate(
                oncoming ? "templates/TrafficCarOncoming.json" : "templates/TrafficCar.json", _error);
            if (original == nullptr) {
                return false;
            }
            Platform::GameObject* copy = nullptr;
            {
                // The guard lasts for this block alone. The copy is made, injected and placed on
                // its path while the guard exists, and Wake is called once it is gone, so the car
                // is complete by then.
                Platform::Engine::WakingSuspended suspended;
                copy = &Platform::Instantiate(*original);
                container.InjectGameObject(*copy);
                auto* car = copy->GetComponent<TrafficCarController>();
                if (car == nullptr) {
                    _error = "the traffic car template has no TrafficCarController";
                    return false;
                }
                // On the road's edges, clear of the truck in the middle.
                const float along = start + 60.0f + 25.0f * static_cast<float>(i);
                const float side = (i / 2) % 2 == 0 ? 0.75f : -0.75f;
                const Platform::Vector3 centre = road.WorldPosition(along, Services::Lane::Passing);
                const Platform::Vector3 forward =
                    Platform::Math::Normalized(road.WorldLookVector(along, Services::Lane::Passing));
                // With up (0, 1, 0) and forward (0, 0, 1) this gives (1, 0, 0). On a road 10 wide
                // the car is then shifted by 0.75 * 5 = 3.75 along it, to one side or the other.
                const Platform::Vector3 right =
                    Platform::Math::Normalized(glm::cross(Platform::Math::Up, forward));
                copy->GetTransform().SetPosition(centre + right * (side * roadWidth * 0.5f));
                car->SetPathController(road.PathController());
                car->TakePlaceFromPosition(roadWidth);
                car->PlaceOnPath(roadWidth);
            }
            engine.Wake(*copy);
        }
        return true;
    }

    // Members are destroyed from the last to the first, so the host goes before the clock and
    // options it was built with. The host and the player are optional because they can be built
    // only after the options are filled in and the road is resolved.
    std::filesystem::path _data;
    CommandLine _options;
    Platform::ManualClock _clock;
    std::optional<GameHost> _host;
    std::string _error;
    Services::TruckService* _trucks = nullptr;
    Services::HordeService* _horde = nullptr;
    std::optional<AutoSteer> _player;
};

// An empty sink drops log messages, so that writing them out does not add to the measured time.
// The benchmarks set an empty function as the sink again when they are done.
void Silence() {
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view, const Platform::Object*) {});
}

// Plays the measured frames of a busy level and reports what they cost.
void MeasureBusyFrames(benchmark::State& state, int load, int zombies) {
    Silence();
    double step = 0.0;
    double player = 0.0;
    std::uint64_t frames = 0;
    std::uint64_t allocations = 0;
    std::uint64_t bulletAllocations = 0;
    int members = 0;
    // Each iteration plays a fresh level, since the frames move the truck along and change the
    // crowd. Building it and warming it up happen with the timer paused, and the allocation
    // counters are read only afterwards, so neither reaches the per-frame figures.
    for (auto _ : state) {
        state.PauseTiming();
        BusyLevel level(load, zombies);
        if (!level.Error().empty()) {
            // After SkipWithError the loop has to be left by hand; the level is not fit to be
            // played.
            state.SkipWithError(level.Error().c_str());
            break;
        }
        members = level.HordeCount();
        level.stepWall = 0.0;
        level.playerWall = 0.0;
        state.ResumeTiming();
        const std::uint64_t before = Bench::AllocationCount();
        const std::uint64_t bulletBefore = Bench::BulletAllocationCount();
        for (int i = 0; i < MeasuredFrames; ++i) {
            level.Frame();
        }
        allocations += Bench::AllocationCount() - before;
        bulletAllocations += Bench::BulletAllocationCount() - bulletBefore;
        step += level.stepWall;
        player += level.playerWall;
        frames += MeasuredFrames;
        // A truck that has finished or is gone no longer makes a busy frame, so the result is
        // marked as an error instead of being reported as a cheap one.
        if (!level.TruckDriving()) {
            state.SkipWithError("the truck stopped driving while measured");
        }
    }
    Platform::Log::SetSink({});
    // With no frames played the divisor is 1, so the counters come out as zero instead of
    // not-a-number.
    const double count = frames > 0 ? static_cast<double>(frames) : 1.0;
    state.counters["step_us_per_frame"] = step * 1e6 / count;
    state.counters["player_us_per_frame"] = player * 1e6 / count;
    // Simulated seconds per real second, taking 60 frames to a second. Three iterations make 360
    // frames, or 6 simulated seconds; if the steps took 0.5 s in all, this is 12.
    state.counters["step_sim_s_per_wall_s"] = step > 0.0 ? count / 60.0 / step : 0.0;
    state.counters["sim_s_per_wall_s"] = step + player > 0.0 ? count / 60.0 / (step + player) : 0.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / count;
    state.counters["bullet_allocs_per_frame"] = static_cast<double>(bulletAllocations) / count;
    state.counters["horde_members"] = members;
}

// A busy frame with some of its load: range(0) is a mask of Horde (1), Traffic (2) and Pizza (4).
// Each part's own cost is the frame with everything less the frame without that part.
void BM_BusyFrame(benchmark::State& state) {
    MeasureBusyFrames(state, static_cast<int>(state.range(0)), 80);
}
// The masks are 7, 6, 5, 3 and 0, the last being the level and truck alone. The iteration count is
// fixed because each one starts a whole game.
BENCHMARK(BM_BusyFrame)
    ->ArgName("load")
    ->Arg(Everything)
    ->Arg(Everything & ~Horde)
    ->Arg(Everything & ~Traffic)
    ->Arg(Everything & ~Pizza)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The horde's cost as it grows: range(0) zombies in the horde (and 40 standing), nothing else.
// Linear in the crowd, or the pair search or a per-zombie ray through the crowd has blown up.
void BM_HordeScaling(benchmark::State& state) {
    MeasureBusyFrames(state, Horde, static_cast<int>(state.range(0)));
}
// The run with 0 still has the 40 standing zombies, so it is the base to subtract from the others.
BENCHMARK(BM_HordeScaling)
    ->ArgName("zombies")
    ->Arg(0)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The bodies of a Bullet world copied into a bare Bullet world: every rigid body and collision
// object (sharing the shapes, with their poses, masses, velocities, flags and filters), the hinges
// and the raycast vehicles. Nothing of the game moves it: kinematic bodies stand where they were.
class BareCopy {
public:
    BareCopy(Platform::PhysicsWorld& game) {
        // Built in order of need: the dispatcher uses the configuration, and the world keeps plain
        // pointers to all four parts, so they must outlive it.
        _configuration = std::make_unique<btDefaultCollisionConfiguration>();
        _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
        _broadphase = std::make_unique<btDbvtBroadphase>();
        _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(),
                                                           _solver.get(), _configuration.get());
        btDiscreteDynamicsWorld& source = game.NativeWorld();
        _world->setGravity(source.getGravity());
        _world->getSolverInfo() = source.getSolverInfo();
        _world->setForceUpdateAllAabbs(source.getForceUpdateAllAabbs());
        // Maps each original to its copy, so that hinges and vehicles can be tied to the copied
        // bodies. It has to be full before either is made.
        std::unordered_map<const btCollisionObject*, btCollisionObject*> copies;
        const btCollisionObjectArray& objects = source.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btCollisionObject* original = objects[i];
            const btBroadphaseProxy* proxy = original->getBroadphaseHandle();
            // An object without a broadphase proxy has no filters to read and gets group 1 with
            // every mask bit set.
            const int group = proxy != nullptr ? proxy->m_collisionFilterGroup : 1;
            const int mask = proxy != nullptr ? proxy->m_collisionFilterMask : -1;
            if (const btRigidBody* body = btRigidBody::upcast(original)) {
                btRigidBody& copy = CopyBody(*body);
                _world->addRigidBody(&copy, group, mask);
                // addRigidBody gives a body the world's gravity and puts static bodies to sleep,
                // so the body's own gravity and activation state are set after it, or they would
                // be overwritten.
                copy.setGravity(body->getGravity());
                copy.forceActivationState(body->getActivationState());
                copies[original] = &copy;
            } else {
                // Anything that is not a rigid body, a ghost object for example, becomes a plain
                // collision object with the same shape, pose and flags. The shape stays the game's
                // and is not freed here.
                auto& copy = *_objects.emplace_back(std::make_unique<btCollisionObject>());
                copy.setCollisionShape(const_cast<btCollisionShape*>(original->getCollisionShape()));
                copy.setWorldTransform(original->getWorldTransform());
                copy.setCollisionFlags(original->getCollisionFlags());
                copy.forceActivationState(original->getActivationState());
                _world->addCollisionObject(&copy, group, mask);
                copies[original] = &copy;
            }
        }
        const auto copyOf = [&](const btRigidBody& body) -> btRigidBody& {
            const auto it = copies.find(&body);
            // A hinge with a single body has Bullet's shared fixed body at its other end, which is
            // not in the world's object list. Such an end is not found in the map and gets the
            // fixed body here too.
            return it != copies.end() ? *btRigidBody::upcast(it->second) : btTypedConstraint::getFixedBody();
        };
        for (int i = 0; i < source.getNumConstraints(); ++i) {
            const btTypedConstraint* constraint = source.getConstraint(i);
            if (constraint->getConstraintType() != HINGE_CONSTRAINT_TYPE) {
                // Only hinges are rebuilt; the rest are counted, so that the report shows how much
                // the copy lacks.
                ++skippedConstraints;
                continue;
            }
            const auto& hinge = *static_cast<const btHingeConstraint*>(constraint);
            auto& copy = *_hinges.emplace_back(std::make_unique<btHingeConstraint>(
                copyOf(hinge.getRigidBodyA()), copyOf(hinge.getRigidBodyB()), hinge.getAFrame(),
                hinge.getBFrame(), hinge.getUseReferenceFrameA()));
            copy.setLimit(hinge.getLowerLimit(), hinge.getUpperLimit(), hinge.getLimitSoftness(),
                          hinge.getLimitBiasFactor(), hinge.getLimitRelaxationFactor());
            // The true turns off collision between the two hinged bodies.
            _world->addConstraint(&copy, true);
        }
        std::array<btRaycastVehicle*, 64> vehicles{};
        // The count is capped at the array's size, so the loop cannot read past the 64 slots even
        // if a larger number is returned.
        const std::size_t vehicleCount = std::min(game.NativeVehicles(vehicles), vehicles.size());
        for (std::size_t v = 0; v < vehicleCount; ++v) {
            btRaycastVehicle& original = *vehicles[v];
            // The raycaster is bound to the copied world, so the wheels' rays hit the copied
            // bodies and not the game's.
            auto& raycaster =
                *_raycasters.emplace_back(std::make_unique<btDefaultVehicleRaycaster>(_world.get()));
            btRaycastVehicle::btVehicleTuning tuning;
            auto& copy = *_vehicles.emplace_back(
                std::make_unique<btRaycastVehicle>(tuning, &copyOf(*original.getRigidBody()), &raycaster));
            copy.setCoordinateSystem(original.getRightAxis(), original.getUpAxis(),
                                     original.getForwardAxis());
            for (int w = 0; w < original.getNumWheels(); ++w) {
                const btWheelInfo& wheel = original.getWheelInfo(w);
                copy.addWheel(wheel.m_chassisConnectionPointCS, wheel.m_wheelDirectionCS, wheel.m_wheelAxleCS,
                              wheel.m_suspensionRestLength1, wheel.m_wheelsRadius, tuning,
                              wheel.m_bIsFrontWheel);
                // addWheel makes the slot, then the whole wheel state is written over it. That
                // brings in steering, engine force, brake and suspension values which addWheel
                // does not take, and makes the default tuning passed above irrelevant. The client
                // pointer is the game's own and is not carried over.
                copy.getWheelInfo(w) = wheel;
                copy.getWheelInfo(w).m_clientInfo = nullptr;
            }
            _world->addVehicle(&copy);
        }
        bodies = _world->getNumCollisionObjects();
        constraints = _world->getNumConstraints();
        vehiclesCopied = static_cast<int>(vehicleCount);
    }
    ~BareCopy() {
        // The world holds plain pointers to things the vectors own, and the vectors, declared
        // after it, are destroyed first. Everything is therefore taken out of the world here,
        // while it still exists: vehicles and hinges before the bodies they refer to.
        for (auto& vehicle : _vehicles) {
            _world->removeVehicle(vehicle.get());
        }
        for (auto& hinge : _hinges) {
            _world->removeConstraint(hinge.get());
        }
        // Goes from the end because removal shortens the array and moves its last element into the
        // gap; counting upwards would skip objects.
        for (int i = _world->getNumCollisionObjects() - 1; i >= 0; --i) {
            _world->removeCollisionObject(_world->getCollisionObjectArray()[i]);
        }
    }

    // With zero substeps Bullet makes exactly one step of length dt, with no accumulator or
    // interpolation, so calls can be counted as steps.
    void Step(float dt) { _world->stepSimulation(dt, 0, dt); }

    int bodies = 0;
    int constraints = 0;
    int vehiclesCopied = 0;
    int skippedConstraints = 0;

private:
    btRigidBody& CopyBody(const btRigidBody& body) {
        // Bullet stores inverse mass and inertia, so they are turned back: an inverse mass of 0.25
        // gives 4. An inverse of 0 means immovable and stays 0, which also avoids a division by
        // zero; the inertia is treated the same way for each axis.
        const btScalar mass = body.getInvMass() > 0 ? 1 / body.getInvMass() : 0;
        const btVector3& inverse = body.getInvInertiaDiagLocal();
        const btVector3 inertia(inverse.x() > 0 ? 1 / inverse.x() : 0, inverse.y() > 0 ? 1 / inverse.y() : 0,
                                inverse.z() > 0 ? 1 / inverse.z() : 0);
        // Without a motion state the copy takes its pose from m_startWorldTransform and never
        // writes its movement back into the game's objects.
        btRigidBody::btRigidBodyConstructionInfo info(
            mass, nullptr, const_cast<btCollisionShape*>(body.getCollisionShape()), inertia);
        info.m_startWorldTransform = body.getWorldTransform();
        info.m_linearDamping = body.getLinearDamping();
        info.m_angularDamping = body.getAngularDamping();
        info.m_friction = body.getFriction();
        info.m_rollingFriction = body.getRollingFriction();
        info.m_restitution = body.getRestitution();
        info.m_linearSleepingThreshold = body.getLinearSleepingThreshold();
        info.m_angularSleepingThreshold = body.getAngularSleepingThreshold();
        auto& copy = *_bodies.emplace_back(std::make_unique<btRigidBody>(info));
        // The constructor sets the static flag from the mass alone, so the original flags,
        // kinematic among them, are put back here. This happens before the caller adds the body to
        // the world, which treats static bodies differently.
        copy.setCollisionFlags(body.getCollisionFlags());
        copy.setFlags(body.getFlags());
        copy.setLinearVelocity(body.getLinearVelocity());
        copy.setAngularVelocity(body.getAngularVelocity());
        copy.setLinearFactor(body.getLinearFactor());
        copy.setAngularFactor(body.getAngularFactor());
        return copy;
    }

    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
    std::vector<std::unique_ptr<btCollisionObject>> _objects;
    std::vector<std::unique_ptr<btHingeConstraint>> _hinges;
    std::vector<std::unique_ptr<btDefaultVehicleRaycaster>> _raycasters;
    std::vector<std::unique_ptr<btRaycastVehicle>> _vehicles;
};

// The whole busy frame headless against a bare Bullet world holding the same bodies, stepped as
// often at the game's fixed step: how much the game adds on top of Bullet.
void BM_BusyFrameVsBareBullet(benchmark::State& state) {
    Silence();
    double game = 0.0;
    double player = 0.0;
    double bareStepsWall = 0.0;
    std::uint64_t bareStepCount = 0;
    std::uint64_t frames = 0;
    std::uint64_t steps = 0;
    int bodies = 0;
    int constraints = 0;
    int vehicles = 0;
    int skipped = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BusyLevel level(Everything, 80);
        if (!level.Error().empty()) {
            state.SkipWithError(level.Error().c_str());
            break;
        }
        Platform::PhysicsWorld& physics = *level.Host().Physics();
        // 0.02 s is 50 steps a second. 120 frames at 60 a second last 2 s, so the bare world makes
        // 120 * 50 / 60 = 100 steps; multiplying first matters, as 50 / 60 in integers is 0.
        constexpr float FixedStep = 0.02f;
        // Bare Bullet first: the copy shares the game's shapes, which the game's frames may free.
        const auto bareSteps = static_cast<std::uint64_t>(MeasuredFrames * 50 / 60);
        {
            // Lives in its own block, so it is gone, and has let go of the shared shapes, before
            // the game moves on.
            BareCopy copy(physics);
            bodies = copy.bodies;
            constraints = copy.constraints;
            vehicles = copy.vehiclesCopied;
            skipped = copy.skippedConstraints;
            // A new world starts with no contacts, so its first steps are not typical; these ten
            // are left out of the timing.
            for (int i = 0; i < 10; ++i) {
                copy.Step(FixedStep); // contacts and islands as they settle
            }
            state.ResumeTiming();
            const auto bareBegin = Clock::now();
            for (std::uint64_t i = 0; i < bareSteps; ++i) {
                copy.Step(FixedStep);
            }
            bareStepsWall += Seconds(Clock::now() - bareBegin);
            bareStepCount += bareSteps;
        }
        level.stepWall = 0.0;
        level.playerWall = 0.0;
        // The game decides for itself how many physics steps its frames take, so they are counted
        // rather than assumed to be 100. The bare time is scaled to that count below: 300 bare
        // steps in 0.15 s are 0.0005 s each, and 303 game steps make 0.1515 s.
        const std::uint64_t stepsBefore = physics.StepCount();
        for (int i = 0; i < MeasuredFrames; ++i) {
            level.Frame();
        }
        steps += physics.StepCount() - stepsBefore;
        game += level.stepWall;
        player += level.playerWall;
        frames += MeasuredFrames;
    }
    Platform::Log::SetSink({});
    const double count = frames > 0 ? static_cast<double>(frames) : 1.0;
    // Bare Bullet's cost of as many steps as the game took in its frames.
    const double bare = bareStepCount > 0
                            ? bareStepsWall / static_cast<double>(bareStepCount) * static_cast<double>(steps)
                            : 0.0;
    state.counters["game_us_per_frame"] = game * 1e6 / count;
    state.counters["player_us_per_frame"] = player * 1e6 / count;
    state.counters["bare_bullet_us_per_frame"] = bare * 1e6 / count;
    // Only the game's step time is compared; the automatic player's is reported apart. A ratio of
    // 3 means that the game's frames took three times as long as bare Bullet for the same number
    // of steps.
    state.counters["ratio_game_to_bare"] = bare > 0.0 ? game / bare : 0.0;
    state.counters["steps_per_frame"] = static_cast<double>(steps) / count;
    state.counters["bodies"] = bodies;
    state.counters["hinges"] = constraints;
    state.counters["vehicles"] = vehicles;
    state.counters["other_constraints_left_out"] = skipped;
}
BENCHMARK(BM_BusyFrameVsBareBullet)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
