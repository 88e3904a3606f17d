/*
 * Builds a small playable game for the flow tests and gives them the means to step it and look
 * into it. SetUp loads an empty main scene through the fixture's own scene builder, binds the
 * services, fills the main scene with service, UI and sequence objects, and subscribes counters to
 * the view model. Level scenes come from the same builder, which injects their road and finish
 * from the same container. Tests act through the view model, the pause service and the truck, step
 * the world, and read results from the counters, the SDK's event file and the log.
 */
#pragma once

#include "UnSec/Delay.h"
#include "UnSec/UniversalSequence.h"
#include "camera/CameraController.h"
#include "camera/CameraService.h"
#include "core/GameViewModel.h"
#include "core/LevelsService.h"
#include "core/LoadSelectedLevel.h"
#include "core/LoseCommand.h"
#include "core/PauseService.h"
#include "core/StatService.h"
#include "core/TimerService.h"
#include "core/TruckExplodeCommand.h"
#include "core/UserDataService.h"
#include "core/WinCommand.h"
#include "finish/FinishController.h"
#include "game/camera/CameraRig.h"
#include "game/core/DataFolder.h"
#include "game/road/PathBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/di/Container.h"
#include "platform/json/Json.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/DesktopSdk.h"
#include "road/RoadPathService.h"
#include "road/RoadService.h"
#include "support/FieldSetter.h"
#include "support/TestWorld.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"
#include "ui/GameView.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace FlowTesting {

using Platform::GameObject;
using Platform::Vector3;

// Where the level scenes put their finish volume: at the end of the road.
constexpr float FinishZ = 9.0f;

// The game's main scene and three level scenes, wired by a container the way the composition root
// does it, on a physics world and the desktop SDK writing its event log into a fresh data folder.
//
// A level scene holds a straight road path from z = 1 to z = 9 (registers on its first frame) and
// the finish volume at z = 9; the scene "Unbaked" (not in the level list) has an unbaked path only. The
// level-start sequence is: load the selected level, then a designer's one-second step (a screen showing),
// then the completion callback.
class FlowTest : public ::testing::Test {
protected:
    // Must stay above sdk, whose initializer reads folder.Path(): members are built in the order
    // of declaration.
    Testing::DataFolder folder;
    Testing::TestWorld world;
    Platform::PhysicsWorld physics;
    Testing::LogCapture log;
    Platform::DesktopSdk sdk{folder.Path()};
    // These services and settings belong to the fixture and are bound as instances in Bind, so a
    // test can set and read them directly.
    Quorvane::Services::UserDataService userData;
    Quorvane::Services::StatService stats;
    Quorvane::Services::TimerService timer;
    Quorvane::Services::CameraService::Settings cameraSettings;
    Quorvane::Services::RoadService::Settings roadSettings;
    Quorvane::Services::TruckService::Settings truckSettings;
    Platform::Container container;
    // Taken from world, which therefore has to be declared first.
    Platform::SceneManager& scenes = world.GetEngine().Scenes();

    // The raw pointers from here to loseSequence are null until SetUp fills them, and own nothing:
    // they refer to the main scene and to objects in it.
    Platform::Scene* main = nullptr;
    Quorvane::Services::PauseService* pause = nullptr;
    Quorvane::Services::RoadPathService* roadPath = nullptr;
    Quorvane::Services::LevelsService* levels = nullptr;
    Quorvane::Services::CameraService* camera = nullptr;
    Quorvane::GameView* view = nullptr;
    Quorvane::LoadSelectedLevel* loadStep = nullptr;
    UnSec::UniversalSequence* launchSequence = nullptr;
    UnSec::UniversalSequence* startSequence = nullptr;
    UnSec::UniversalSequence* winSequence = nullptr;
    UnSec::UniversalSequence* loseSequence = nullptr;
    Testing::CameraRig rig;
    GameObject* truckTemplate = nullptr;

    // Resolved at the end of SetUp, once the bindings and the main scene are complete.
    Quorvane::GameViewModel* game = nullptr;
    Quorvane::Services::TruckService* trucks = nullptr;
    // Runs of the launch, win and lose sequences (each holds one counting step).
    int launches = 0;
    int winRuns = 0;
    int loseRuns = 0;
    // Counted by the subscriptions to the view model's LevelStart, Win and Lose, apart from the
    // sequence runs above. A test can so tell the signal from the sequence that answers it.
    int levelStarts = 0;
    int wins = 0;
    int losses = 0;

    // Physics joins the engine before SetUp loads the first scene.
    FlowTest() { world.GetEngine().AddModule(physics); }

    // The order matters: the build list and the builder come before LoadScene, Bind comes before
    // BuildMainScene, which injects from the container, and both come before the Resolve calls. A
    // derived SetUp calls this one first, as it uses what is made here.
    void SetUp() override {
        scenes.SetBuildList({{"Main", "scenes/Main.json"},
                             {"Level1", "scenes/Level1.json"},
                             {"Level2", "scenes/Level2.json"},
                             {"Level3", "scenes/Level3.json"},
                             {"Unbaked", "scenes/Unbaked.json"}});
        scenes.SetBuilder(&_builder);
        std::string error;
        main = scenes.LoadScene("Main", Platform::LoadSceneMode::Single, error);
        ASSERT_NE(main, nullptr) << error;
        // Equal minimum and maximum lengths leave one possible value, 10, for straights and bends
        // alike.
        ASSERT_TRUE(Testing::SetField(roadSettings, "_roadWidth", 10.0f));
        ASSERT_TRUE(Testing::SetField(roadSettings, "_minStraightLength", 10.0f));
        ASSERT_TRUE(Testing::SetField(roadSettings, "_maxStraightLength", 10.0f));
        ASSERT_TRUE(Testing::SetField(roadSettings, "_minBendLength", 10.0f));
        ASSERT_TRUE(Testing::SetField(roadSettings, "_maxBendLength", 10.0f));
        Bind();
        BuildMainScene();
        game = &container.Resolve<Quorvane::GameViewModel>();
        trucks = &container.Resolve<Quorvane::Services::TruckService>();
        // The handler ignores the completion callback it is passed; it only counts.
        _subscriptions.push_back(
            game->LevelStart.Subscribe([this](const std::function<void()>&) { ++levelStarts; }));
        _subscriptions.push_back(game->Win.Subscribe([this] { ++wins; }));
        _subscriptions.push_back(game->Lose.Subscribe([this] { ++losses; }));
    }

    // The "call" of every SDK event so far, in order.
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const Platform::Json& event : Events()) {
            calls.push_back(event.at("call").get<std::string>());
        }
        return calls;
    }
    // Reads the event file from the start on each call, so the result is up to date but a call
    // costs more as the file grows. A line that does not parse fails the test and is left out, and
    // the lines after it are still read.
    std::vector<Platform::Json> Events() const {
        std::vector<Platform::Json> events;
        std::ifstream file(sdk.EventsPath());
        std::string line;
        while (std::getline(file, line)) {
            std::string error;
            std::optional<Platform::Json> json = Platform::JsonParse(line, error);
            EXPECT_TRUE(json) << error << " in " << line;
            if (json) {
                events.push_back(std::move(*json));
            }
        }
        return events;
    }
    // The last event with that call; null when there is none.
    Platform::Json Last(const std::string& call) const {
        Platform::Json found;
        // Events returns a fresh list, so a match can be moved out of it; each later match
        // replaces the one before.
        for (Platform::Json& event : Events()) {
            if (event.at("call") == call) {
                found = std::move(event);
            }
        }
        return found;
    }
    // Compares the whole name and gives 0 when there is no such event.
    std::size_t Count(const std::string& call) const {
        std::size_t count = 0;
        for (const std::string& c : Calls()) {
            count += c == call ? 1 : 0;
        }
        return count;
    }

    // Every error logged so far, one a line.
    std::string Errors() const {
        std::string errors;
        for (const Testing::LogCapture::Line& line : log.Lines()) {
            if (line.level == Platform::LogLevel::Error) {
                errors += line.message + "\n";
            }
        }
        return errors;
    }

    std::vector<std::string> LoadedScenes() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < scenes.SceneCount(); ++i) {
            names.push_back(scenes.GetSceneAt(i).Name());
        }
        return names;
    }

    // Steps until the level-start sequence has run to its end (its completion callback included).
    bool StepUntilStarted(int maxFrames = 200) {
        // A sequence that has not begun also reads as not running, so call this after the level
        // start has set it going. The limit has to leave room for the one-second step.
        return world.StepUntil([this] { return !startSequence->IsRunning(); }, maxFrames);
    }
    // Steps until the level scene is loaded, its path registered and pausing allowed.
    bool StepUntilReady(int maxFrames = 50) {
        // Waits for both conditions in the same frame.
        return world.StepUntil([this] { return levels->PathRegistered() && pause->CanBePaused(); },
                               maxFrames);
    }

    // The current truck; spawned here if the level load has not spawned one.
    Quorvane::TruckView& Truck() {
        // Asks the service on each call, so a truck replaced by a new level start is picked up.
        // Call it again after a start instead of keeping the reference.
        if (trucks->Truck() == nullptr) {
            trucks->Spawn();
        }
        return *trucks->Truck();
    }
    // Sets the position directly, without driving there; the finish can react only once the world
    // has been stepped. At height 0.5 the hull, 1 high, stands on y = 0.
    void MoveTruck(float z) { Truck().GetTransform().SetPosition(Vector3(0.0f, 0.5f, z)); }

    // The level scene's finish; null when no level is loaded.
    Quorvane::FinishController* Finish() const {
        // Starts at 1 to pass over the main scene, which is loaded first. Only root objects are
        // looked at, which is where the builder puts the finish.
        for (std::size_t i = 1; i < scenes.SceneCount(); ++i) {
            for (GameObject* root : scenes.GetSceneAt(i).RootObjects()) {
                if (auto* finish = root->GetComponent<Quorvane::FinishController>()) {
                    return finish;
                }
            }
        }
        return nullptr;
    }

private:
    // Level scenes: a road path and the finish, injected from the container like every loaded scene.
    class Builder final : public Platform::ISceneBuilder {
    public:
        // Only keeps the reference, because the fixture is still under construction when _builder
        // receives *this.
        explicit Builder(FlowTest& test) : _test(test) {}
        bool BuildScene(const Platform::BuildEntry& entry, Platform::Scene& scene, std::string&) override {
            // Main stays empty here, since it is loaded before Bind has run; SetUp fills it
            // through BuildMainScene.
            if (entry.name == "Main") {
                return true;
            }
            GameObject& road = GameObject::Create("Road", &scene);
            if (entry.name == "Unbaked") {
                // A level whose road path was never baked: it cannot be played.
                road.AddComponent<Quorvane::RoadPathController>();
                return true;
            }
            Testing::AddStraightPath(road, 10, 1.0f, 1, 9);

            GameObject& finish = GameObject::Create("Finish", &scene);
            finish.GetTransform().SetPosition(Vector3(0.0f, 1.0f, FinishZ));
            auto& volume = finish.AddComponent<Platform::BoxCollider>();
            // Centred on (0, 1, 9), the box covers x = -5 to 5, y = -1 to 3 and z = 8.5 to 9.5. As
            // a trigger it reports overlaps without blocking the truck.
            volume.SetSize(Vector3(10.0f, 4.0f, 1.0f));
            volume.SetTrigger(true);
            auto& controller = finish.AddComponent<Quorvane::FinishController>();
            // A root object of its own, because the finish tests look it up by name among the
            // scene's roots.
            GameObject& fireworks = GameObject::Create("Fireworks", &scene);
            fireworks.SetActive(false);
            EXPECT_TRUE(
                Testing::SetField(controller, "_activateGos", Testing::FieldSetter::Objects{&fireworks}));

            // Comes last, when the components and their fields are in place. The container must
            // have its bindings by now, so level scenes can be loaded only after SetUp.
            _test.container.InjectGameObject(road);
            _test.container.InjectGameObject(finish);
            return true;
        }

    private:
        FlowTest& _test;
    };

    // The truck template's copy: root (kinematic body, TruckView), a child collider, and an
    // inactive child for each of the win and lose objects.
    static GameObject& MakeTruck(const GameObject& original, Platform::Transform* parent) {
        // Only the name is taken from the original, "Truck" becoming "Truck(Clone)"; the parts are
        // made anew below. The template can therefore be an empty object.
        GameObject& truck = GameObject::Create(original.Name() + "(Clone)");
        truck.GetTransform().SetParent(parent, false);
        auto& body = truck.AddComponent<Platform::Rigidbody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        GameObject& hull = GameObject::Create("Hull");
        hull.GetTransform().SetParent(&truck.GetTransform(), false);
        // The truck reaches 2 units ahead of and behind its position, and the z values used in the
        // tests count on that: at z = 3 it ends at 5, short of the finish.
        hull.AddComponent<Platform::BoxCollider>().SetSize(Vector3(2.0f, 1.0f, 4.0f));
        // Tests find this child and "Smoke" by name directly under the truck, so a new name or
        // parent has to be carried over to them.
        GameObject& winObject = GameObject::Create("Confetti");
        winObject.GetTransform().SetParent(&truck.GetTransform(), false);
        winObject.SetActive(false);
        GameObject& loseObject = GameObject::Create("Smoke");
        loseObject.GetTransform().SetParent(&truck.GetTransform(), false);
        loseObject.SetActive(false);
        // Added after the win and lose objects, which its two lists have to point at.
        auto& view = truck.AddComponent<Quorvane::TruckView>();
        EXPECT_TRUE(Testing::SetField(view, "_activateOnWin", Testing::FieldSetter::Objects{&winObject}));
        EXPECT_TRUE(Testing::SetField(view, "_activateOnLose", Testing::FieldSetter::Objects{&loseObject}));
        return truck;
    }

    // Only registers; nothing is resolved here. The services that are scene components do not
    // exist yet and are bound in BuildMainScene.
    void Bind() {
        container.BindInstance(userData);
        container.BindInstance(stats);
        container.BindInstance(timer);
        container.BindInstance(cameraSettings);
        container.BindInstance(roadSettings);
        container.BindInstance(truckSettings);
        container.BindInstance<Platform::DesktopSdk, Platform::IPublishingSdk>(sdk);
        container.BindSingle<Quorvane::Services::RoadService>();
        container.BindSingle<Quorvane::Services::TruckService>();
        container.BindSingle<Quorvane::GameViewModel>();
        // Gives the factory MakeTruck as the way to produce a truck from the template. It is
        // static, so a plain function pointer will do.
        container.BindTemplateFactory<Quorvane::TruckView>(&MakeTruck);
        container.BindIFactory<Quorvane::Commands::WinCommand>();
        container.BindIFactory<Quorvane::Commands::LoseCommand>();
        container.BindIFactory<Quorvane::Commands::TruckExplodeCommand>();
    }

    // Makes a child of parent with a sequence that holds the given actions in list order.
    UnSec::UniversalSequence& Sequence(GameObject& parent, const char* name,
                                       const Testing::FieldSetter::Objects& actions) {
        GameObject& object = GameObject::Create(name, main);
        // Parented before the sequence is added, so the component already sits under the inactive
        // services object and waits for its activation.
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        auto& sequence = object.AddComponent<UnSec::UniversalSequence>();
        EXPECT_TRUE(Testing::SetField(sequence, "_actionList", actions));
        return sequence;
    }

    void BuildMainScene() {
        truckTemplate = &GameObject::Create("Truck", main);
        // Inactive, so the template takes no part in the scene as a truck of its own.
        truckTemplate->SetActive(false);
        ASSERT_TRUE(Testing::SetField(truckSettings, "_template", truckTemplate));

        // Injected before anything wakes, as the main scene's installer does.
        GameObject& services = GameObject::Create("Services", main);
        services.SetActive(false);
        pause = &services.AddComponent<Quorvane::Services::PauseService>();
        roadPath = &services.AddComponent<Quorvane::Services::RoadPathService>();
        levels = &services.AddComponent<Quorvane::Services::LevelsService>();
        levels->SetLevels({"Level1", "Level2", "Level3"});
        camera = &services.AddComponent<Quorvane::Services::CameraService>();
        // The components can be bound only once they exist, and have to be bound before
        // InjectGameObject below, which supplies the services and the UI from this container.
        container.BindInstance(*pause);
        container.BindInstance(*roadPath);
        container.BindInstance(*levels);
        container.BindInstance(*camera);

        GameObject& ui = GameObject::Create("UI", main);
        // Putting the UI under services keeps it, its steps and its sequences asleep until the one
        // SetActive call at the end.
        ui.GetTransform().SetParent(&services.GetTransform(), false);
        GameObject& steps = GameObject::Create("Steps", main);
        steps.GetTransform().SetParent(&ui.GetTransform(), false);
        loadStep = &steps.AddComponent<Quorvane::LoadSelectedLevel>();
        auto& screen = steps.AddComponent<UnSec::Delay>();
        EXPECT_TRUE(Testing::SetField(screen, "_seconds", 1.0f));
        auto& launchStep = steps.AddComponent<RunCounter>();
        // Each counter step gets its target here, before the objects wake and a sequence could run
        // it.
        launchStep.count = &launches;
        auto& winStep = steps.AddComponent<RunCounter>();
        winStep.count = &winRuns;
        auto& loseStep = steps.AddComponent<RunCounter>();
        loseStep.count = &loseRuns;

        launchSequence = &Sequence(ui, "Launch", {&launchStep});
        startSequence = &Sequence(ui, "StartLevel", {loadStep, &screen});
        winSequence = &Sequence(ui, "Win", {&winStep});
        loseSequence = &Sequence(ui, "Lose", {&loseStep});
        view = &ui.AddComponent<Quorvane::GameView>();
        // The view gets its four sequences while it is still inactive, so they are there when it
        // wakes.
        EXPECT_TRUE(Testing::SetField(*view, "_launchSequence", launchSequence));
        EXPECT_TRUE(Testing::SetField(*view, "_startLevelSequence", startSequence));
        EXPECT_TRUE(Testing::SetField(*view, "_winSequence", winSequence));
        EXPECT_TRUE(Testing::SetField(*view, "_loseSequence", loseSequence));

        // Services and UI are injected first, then the camera rig is built, and only then does
        // everything wake. Activating earlier would let components wake without their
        // dependencies.
        container.InjectGameObject(services);
        rig.Build(container);
        services.SetActive(true);
    }

public:
    // A sequence step that only counts its runs.
    class RunCounter final : public UnSec::SequenceAction {
    public:
        // Not owned, and null until BuildMainScene points it at a fixture counter; Run
        // dereferences it without a check.
        int* count = nullptr;
        // The co_return makes this a coroutine, as the Routine return type calls for; the step
        // ends without waiting for a frame.
        Platform::Routine Run() override {
            ++*count;
            co_return;
        }
    };

private:
    // The scene manager is given a pointer to this in SetUp, so it has to exist for as long as
    // scenes are loaded.
    Builder _builder{*this};
    // Keeps the handles for the life of the fixture. As the last member it is destroyed first,
    // before the container and the counters that the handlers write to.
    std::vector<Platform::Subscription> _subscriptions;
};

} // namespace FlowTesting
