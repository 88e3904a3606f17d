/*
 * Drives level loading, unloading and numbering against a scene builder that makes small levels in
 * memory, some of them broken on purpose. A services object in the main scene carries the pause,
 * road path and levels services, wired through one container. Loading takes several frames, so
 * tests start a level, step the world and wait for the ready or the failure callback. The saved
 * level index in the user data decides which level is current, whatever was loaded by name.
 */
#include "core/LevelsService.h"

#include "core/PauseService.h"
#include "core/StatService.h"
#include "core/UserDataService.h"
#include "game/core/DataFolder.h"
#include "game/road/PathBuilder.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/JsonFieldReader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/di/Container.h"
#include "road/RoadPathService.h"
#include "road/RoadService.h"
#include "support/TestWorld.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using Platform::GameObject;
using Platform::Scene;
using namespace Quorvane::Services;

// Level scenes hold a road path that registers on its first frame, except the broken ones.
class LevelBuilder final : public Platform::ISceneBuilder {
public:
    // The scene's name picks the kind of level. Main stays empty, since the fixture adds its
    // services afterwards, and a name without a branch of its own gets a working path.
    bool BuildScene(const Platform::BuildEntry& entry, Scene& scene, std::string& error) override {
        if (entry.name == "Main") {
            return true;
        }
        // The one level whose build itself fails. The other broken ones build successfully and
        // have to be rejected later, by what they contain.
        if (entry.name == "Corrupt") {
            error = "scenes/Corrupt.json: /objects: expected array, got string";
            return false;
        }
        GameObject& road = GameObject::Create("Road", &scene);
        // A bare controller without path data, so its step stays 0 and the path is unusable
        // although the component is present.
        if (entry.name == "Unbaked") {
            road.AddComponent<Quorvane::RoadPathController>();
        } else if (entry.name == "PathOff") {
            // A sound path on a disabled component, which must count as no path at all.
            Testing::AddStraightPath(road, 10, 1.0f, 1, 9).SetEnabled(false);
        } else if (entry.name != "Pathless") {
            Testing::AddStraightPath(road, 10, 1.0f, 1, 9);
        }
        return true;
    }
};

class LevelsServiceTest : public ::testing::Test {
protected:
    Testing::DataFolder folder;
    Testing::TestWorld world;
    Testing::LogCapture log;
    LevelBuilder builder;
    UserDataService userData;
    StatService stats;
    Platform::Container container;
    Quorvane::Services::TruckService::Settings truckSettings;
    Quorvane::Services::RoadService::Settings roadSettings;
    // Taken from the world's engine, so it has to be declared after the world.
    Platform::SceneManager& scenes = world.GetEngine().Scenes();
    Scene* main = nullptr;
    PauseService* pause = nullptr;
    RoadPathService* roadPath = nullptr;
    LevelsService* levels = nullptr;

    // Log lines other than the truck spawn's: these levels have no truck template to spawn from.
    std::size_t UnexpectedLogLines() const {
        return static_cast<std::size_t>(
            std::count_if(log.Lines().begin(), log.Lines().end(), [](const auto& line) {
                return line.message.find("cannot spawn the truck") == std::string::npos;
            }));
    }

    void SetUp() override {
        // The name Nowhere, used by the failure test, is left out of this list on purpose.
        scenes.SetBuildList({{"Main", "scenes/Main.json"},
                             {"Level1", "scenes/Level1.json"},
                             {"Level2", "scenes/Level2.json"},
                             {"Level3", "scenes/Level3.json"},
                             {"Pathless", "scenes/Pathless.json"},
                             {"Corrupt", "scenes/Corrupt.json"},
                             {"Unbaked", "scenes/Unbaked.json"},
                             {"PathOff", "scenes/PathOff.json"}});
        // The builder has to be set before the first load, because the main scene goes through it
        // as well.
        scenes.SetBuilder(&builder);
        std::string error;
        main = scenes.LoadScene("Main", Platform::LoadSceneMode::Single, error);
        ASSERT_NE(main, nullptr) << error;
        // Injected before waking, as the main scene's installer does.
        GameObject& services = GameObject::Create("Services", main);
        // Kept inactive until injection is done. The levels service relies on the others on this
        // object, so waking it earlier would run it without them.
        services.SetActive(false);
        pause = &services.AddComponent<PauseService>();
        roadPath = &services.AddComponent<RoadPathService>();
        levels = &services.AddComponent<LevelsService>();
        levels->SetLevels({"Level1", "Level2", "Level3"});
        container.BindInstance(userData);
        container.BindInstance(stats);
        container.BindInstance(*pause);
        container.BindInstance(*roadPath);
        container.BindInstance(roadSettings);
        // The loader spawns the truck; these levels have none to spawn.
        container.BindInstance(truckSettings);
        container.BindTemplateFactory<Quorvane::TruckView>(
            [](const GameObject& original, Platform::Transform* parent) -> GameObject& {
                return Platform::Instantiate(original, parent, false);
            });
        container.BindSingle<Quorvane::Services::TruckService>();
        container.InjectGameObject(services);
        services.SetActive(true);
    }

    // Loads a level by name and steps until it is ready; returns false if it never gets there.
    bool LoadReady(const std::string& name) {
        // Clears the flag left by an earlier level. A second load in the same test could otherwise
        // pass for ready before its own path has registered.
        levels->SetPathRegistered(false);
        bool ready = false;
        levels->StartLevel(name, [&] { ready = true; });
        // The limit of 20 frames turns a load that hangs into a false result, so the test ends
        // with a failed assertion.
        return world.StepUntil([&] { return ready; }, 20);
    }

    std::vector<std::string> LoadedScenes() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < scenes.SceneCount(); ++i) {
            names.push_back(scenes.GetSceneAt(i).Name());
        }
        return names;
    }
};

// The index is taken modulo the count, and in C++ the remainder keeps the sign of the index. With
// three levels 10 gives 1, so Level2, and -3 gives 0, so Level1, while -5 gives -2, which names
// nothing.
TEST_F(LevelsServiceTest, LevelNamesWrapWithTheSignOfTheIndex) {
    const struct {
        int level;
        const char* name;
    } cases[] = {{0, "Level1"},  {2, "Level3"}, {3, "Level1"}, {10, "Level2"},
                 {-3, "Level1"}, {-1, ""},      {-5, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(levels->GetLevelName(c.level), c.name) << "index " << c.level;
    }
    levels->SetLevels({"Only"});
    EXPECT_EQ(levels->GetLevelName(-1), "Only") << "one level: every remainder is 0";
    levels->SetLevels({});
    EXPECT_EQ(levels->GetLevelName(0), "") << "an empty list names nothing and does not crash";
}

TEST_F(LevelsServiceTest, TheLevelListLoadsFromTheSceneField) {
    std::string error;
    const std::optional<Platform::Json> json =
        Platform::JsonParse(R"({"_levels": ["Desert", "Harbour"]})", error);
    ASSERT_TRUE(json) << error;
    std::vector<std::string> errors;
    // The file name and the object path only tell the reader where it is for its error messages;
    // the values come from the parsed JSON.
    Platform::JsonFieldReader reader(*json, "scenes/Main.json", "/objects/0/components/2", errors);
    levels->Fields(reader);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(levels->Levels(), (std::vector<std::string>{"Desert", "Harbour"}));
    // Index 3 with two levels leaves 1, the second name, so the loaded list is also the one used
    // for wrapping.
    EXPECT_EQ(levels->GetLevelName(3), "Harbour");
}

TEST_F(LevelsServiceTest, TheShownLevelNumberKeepsCountingAfterTheListRepeats) {
    EXPECT_EQ(levels->Count(), 3);
    EXPECT_EQ(levels->CurrentLevel(), 0);
    EXPECT_EQ(levels->VisibleCurrentLevel(), 1);
    // With three levels, index 3 wraps to the first scene, while the number shown to the player is
    // 3 + 1 = 4.
    userData.SetCurrentLevel(3);
    EXPECT_EQ(levels->GetLevelName(levels->CurrentLevel()), "Level1");
    EXPECT_EQ(levels->VisibleCurrentLevel(), 4);
}

TEST_F(LevelsServiceTest, LevelPassedAdvancesTheSavedIndex) {
    levels->LevelPassed();
    levels->LevelPassed();
    EXPECT_EQ(levels->CurrentLevel(), 2);
    // A second service built here has to take its index from the progress file in the test's
    // folder, so it sees 2 only if both steps were written out.
    EXPECT_EQ(UserDataService().CurrentLevel(), 2) << "saved to the progress file";
}

// Readiness has several conditions, so the callback copies each of them at the moment it fires.
// Checking them after the loop would also accept a state that became true too late.
TEST_F(LevelsServiceTest, ALevelIsReadyOnlyOnceItsPathRegisteredAndItIsTheActiveScene) {
    stats.AddPizza(2);
    bool ready = false;
    bool registeredWhenReady = false;
    std::string activeWhenReady;
    bool pausableWhenReady = false;
    levels->StartLevel("Level2", [&] {
        ready = true;
        registeredWhenReady = roadPath->PathController() != nullptr && levels->PathRegistered();
        activeWhenReady = scenes.GetActiveScene()->Name();
        pausableWhenReady = pause->CanBePaused();
    });
    // Checked before the first step, so the reset must happen inside StartLevel itself and not on
    // a later frame.
    EXPECT_EQ(stats.PizzaCount(), 0) << "the run statistics are reset at the start of the load";

    int frames = 0;
    while (!ready && frames < 20) {
        // Tries to pause on every frame of the load, as a player might. The attempt must be
        // ignored until the level is ready.
        pause->Pause();
        EXPECT_FALSE(pause->IsPaused()) << "no pause while the level loads, frame " << frames;
        world.Step();
        ++frames;
    }
    ASSERT_TRUE(ready);
    EXPECT_GE(frames, 2) << "loading takes frames";
    EXPECT_TRUE(registeredWhenReady);
    EXPECT_EQ(activeWhenReady, "Level2");
    EXPECT_TRUE(pausableWhenReady);
    // The value is 9 - 1, the last two arguments the builder passes for its straight path.
    EXPECT_FLOAT_EQ(stats.LevelLength(), 8.0f) << "the level's path started the statistics";
    pause->Pause();
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_EQ(UnexpectedLogLines(), 0u);
}

// Scene, what the failure says.
struct LoadFailureCase {
    const char* scene;
    const char* reason;
};

// Each row breaks at a different stage: missing from the build list, failing while it is built, or
// built without a usable path. The rows share one world, so a scene left behind by one would show
// up in the next.
TEST_F(LevelsServiceTest, ALevelThatCannotBePlayedFailsOnceUnloadedAndNeverBecomesReady) {
    const LoadFailureCase cases[] = {
        {"Nowhere", "'Nowhere' is not in the build list"},
        {"Corrupt", "scenes/Corrupt.json: /objects: expected array"},
        {"Pathless", "it has no active RoadPathController"},
        {"Unbaked", "the road path on 'Road' is unusable: _realStep is 0"},
        {"PathOff", "it has no active RoadPathController"},
    };
    for (const LoadFailureCase& c : cases) {
        SCOPED_TRACE(c.scene);
        levels->SetPathRegistered(false);
        bool ready = false;
        std::vector<std::string> failures;
        // Failures are collected in a list and not in a flag, so that a second report for the same
        // load can be noticed.
        levels->StartLevel(
            c.scene, [&] { ready = true; }, [&](const std::string& reason) { failures.push_back(reason); });
        ASSERT_TRUE(world.StepUntil([&] { return !failures.empty(); }, 20)) << "the load must not hang";
        // Five more frames after the first failure give a late ready call or a repeated failure
        // the chance to appear.
        world.Step(5);
        ASSERT_EQ(failures.size(), 1u);
        // Looks for a part of the message, so the wording around the reason may change.
        EXPECT_NE(failures[0].find(c.reason), std::string::npos) << failures[0];
        EXPECT_FALSE(ready);
        EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"Main"}) << "nothing of the level stays";
        EXPECT_FALSE(pause->CanBePaused());
    }
}

TEST_F(LevelsServiceTest, ThePathRegisteredFlagFollowsRegistrationsAndStops) {
    ASSERT_TRUE(LoadReady("Level1"));
    EXPECT_TRUE(levels->PathRegistered());
    levels->StopLevel();
    EXPECT_FALSE(levels->PathRegistered());
    // Set by hand because StopLevel has just cleared it; otherwise StopAllLevels would have
    // nothing to prove.
    levels->SetPathRegistered(true);
    levels->StopAllLevels();
    EXPECT_FALSE(levels->PathRegistered());
}

TEST_F(LevelsServiceTest, UnloadSceneUnloadsOnlyTheCurrentLevelsScene) {
    // The saved index is still 0, so the current level is Level1. Level3 was loaded by name only
    // and must survive the unload.
    ASSERT_TRUE(LoadReady("Level3"));
    levels->UnloadScene();
    world.Step(3);
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Main", "Level3"}))
        << "Level3 is not the current level";

    // Level1 now sits beside Level3, and the same call has to remove it and leave the other.
    ASSERT_TRUE(LoadReady("Level1"));
    levels->UnloadScene();
    world.Step(3);
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Main", "Level3"}));
    EXPECT_EQ(UnexpectedLogLines(), 0u);
}

TEST_F(LevelsServiceTest, UnloadAllScenesKeepsOnlyTheMainScene) {
    ASSERT_TRUE(LoadReady("Level1"));
    ASSERT_TRUE(LoadReady("Level2"));
    // A scene that is in neither the level list nor the build list, to show that everything except
    // the main scene goes.
    scenes.CreateScene("Scratch");
    levels->UnloadAllScenes();
    // Unloading is spread over frames, so the scene list is read only after a few steps.
    world.Step(5);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"Main"});
    EXPECT_EQ(roadPath->PathController(), nullptr) << "the registered path died with its scene";
}

} // namespace
