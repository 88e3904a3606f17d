/*
 * Drives the level flow frame by frame through the FlowTest fixture: starts, the truck launch,
 * pausing, wins, losses, skips, forced starts and a failed load. A test usually sets the saved
 * index, calls the game model or view, steps the world until the level is ready or started, and
 * then compares the recorded calls, the loaded scenes and the saved index. A normal start reports
 * in two parts, level_started at once and chunk_started when the start sequence ends, so a check
 * made between the two sees only the first. Tests about a single action note the call count
 * beforehand and cut the earlier calls off.
 */
#include "game/flow/FlowWorld.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {
using FlowTesting::FlowTest;
using Strings = std::vector<std::string>;

// The saved index may run past the level list. It wraps for the scene, 4 % 3 = 1 and so the second
// level, but not for the report, which is 4 + 1 = 5.
TEST_F(FlowTest, StartingTheCurrentLevelReportsItLoadsItAndLaunchesTheTruck) {
    userData.SetCurrentLevel(4);
    game->StartCurrentLevel();
    EXPECT_EQ(Calls(), Strings{"level_started"});
    EXPECT_EQ(Last("level_started").at("level"), 5) << "the visible level number";
    EXPECT_EQ(game->SelectedLevel(), "Level2") << "index 4 of three levels";
    EXPECT_EQ(levelStarts, 1);

    const auto ready = [this] { return levels->PathRegistered() && pause->CanBePaused(); };
    // The launch jumps the rig to its start placement (it wakes on the driving one).
    const auto launched = [this] { return rig.controller->Data().InitialData() == &cameraSettings.Start(); };
    // The limit of 50 frames turns a load that never ends into a failed assertion instead of a
    // hang. The check follows the step, so a launch in the very frame that makes the level ready
    // still passes.
    for (int frame = 0; frame < 50 && !ready(); ++frame) {
        world.Step();
        EXPECT_FALSE(launched() && !ready()) << "launched before the level was ready, frame " << frame;
    }
    ASSERT_TRUE(ready());
    EXPECT_EQ(LoadedScenes(), (Strings{"Main", "Level2"}));
    EXPECT_EQ(scenes.GetActiveScene()->Name(), "Level2");
    EXPECT_TRUE(world.StepUntil(launched, 2)) << "the launch follows the ready level at once";
    EXPECT_EQ(Calls(), Strings{"level_started"}) << "the chunk starts only when the sequence ends";

    ASSERT_TRUE(StepUntilStarted());
    EXPECT_EQ(Calls(), (Strings{"level_started", "chunk_started"}));
    EXPECT_EQ(Last("chunk_started").at("sequence"), 1);
    EXPECT_EQ(userData.CurrentLevel(), 4) << "starting never changes the saved index";
    EXPECT_EQ(Errors(), "");
}

TEST_F(FlowTest, LaunchTruckStartsTheRunFromTheRoadsStart) {
    game->StartCurrentLevel();
    ASSERT_TRUE(StepUntilReady());
    Quorvane::TruckView& truck = Truck();
    // Brake and a moved truck give LaunchTruck something to undo. Without the progress assertion
    // below, a zero after the launch could be a zero that was there all along.
    truck.SetGears(Quorvane::TruckView::GearsModeType::Brake);
    stats.SetTruckZPosition(5.0f);
    ASSERT_GT(stats.LevelProgress(), 0.0f);

    game->LaunchTruck();
    EXPECT_EQ(truck.TargetGears(), Quorvane::TruckView::GearsModeType::Gears2);
    EXPECT_EQ(stats.LevelProgress(), 0.0f);
    // These compare addresses, so the rig must use the settings objects themselves and not copies
    // with equal values.
    EXPECT_EQ(rig.controller->Data().InitialData(), &cameraSettings.Start());
    EXPECT_EQ(rig.controller->Data().TargetData(), &cameraSettings.Main()) << "blending from Start into Main";
}

TEST_F(FlowTest, PausingIsIgnoredWhileALevelLoadsAndAStartLeavesAPause) {
    game->StartCurrentLevel();
    int frames = 0;
    // A pause is requested before each step of the load, so every frame in which pausing is not
    // allowed gets its own check.
    while (!pause->CanBePaused() && frames < 50) {
        pause->Pause();
        EXPECT_FALSE(pause->IsPaused()) << "frame " << frames;
        world.Step();
        ++frames;
    }
    ASSERT_TRUE(StepUntilStarted());
    pause->Pause();
    ASSERT_TRUE(pause->IsPaused());
    // Time must really stand still here, otherwise the scale of 1 after the second start would not
    // show that the start restored it.
    ASSERT_EQ(Platform::Time::TimeScale(), 0.0f);

    game->StartCurrentLevel();
    EXPECT_FALSE(pause->IsPaused());
    // The new start takes the right to pause away again until its own level has loaded.
    EXPECT_FALSE(pause->CanBePaused());
    EXPECT_EQ(Platform::Time::TimeScale(), 1.0f);
}

// Saved index, whether the rate prompt shows, the level reported, the saved index afterwards.
struct WinCase {
    // Zero-based, while the reported level counts from one.
    int savedIndex;
    // What SetWin alone must add, in order. The rate prompt appears here as rate_app ahead of
    // level_completed.
    Strings calls;
    int reportedLevel;

    // GoogleTest finds this by argument-dependent lookup and prints a failing case as "saved index
    // 1" instead of its raw bytes.
    friend void PrintTo(const WinCase& c, std::ostream* os) { *os << "saved index " << c.savedIndex; }
};

class FlowWinTest : public FlowTest, public ::testing::WithParamInterface<WinCase> {};

// The report must go out before the index moves. With saved index 3 the win is reported as level 4
// and the index then becomes 4; advancing first would report level 5.
TEST_P(FlowWinTest, AWinIsReportedWithTheLevelPlayedThenTheIndexAdvances) {
    const WinCase& c = GetParam();
    userData.SetCurrentLevel(c.savedIndex);
    game->StartCurrentLevel();
    ASSERT_TRUE(StepUntilStarted());
    // The timer has to be running, or finding it inactive after the win would prove nothing.
    timer.Start(30.0f);
    // The start has already sent its own calls. Erasing that many from the front leaves those that
    // SetWin made.
    const std::size_t before = Calls().size();

    game->SetWin();
    Strings calls = Calls();
    calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(calls, c.calls);
    const Platform::Json completed = Last("level_completed");
    EXPECT_EQ(completed.at("level"), c.reportedLevel);
    EXPECT_EQ(completed.at("tag"), "");
    // The extra field is a string that itself holds JSON, so its text is searched. The type Normal
    // tells a played win from a skipped level.
    EXPECT_NE(completed.at("extra").get<std::string>().find(R"("complete_type":"Normal")"),
              std::string::npos);
    EXPECT_EQ(userData.CurrentLevel(), c.savedIndex + 1);
    EXPECT_FALSE(timer.Active());
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(log.Contains("Win"));

    // A few frames give the unload time to finish before the scenes are compared.
    world.Step(3);
    EXPECT_EQ(LoadedScenes(), Strings{"Main"}) << "the won level's scene is unloaded";
}

// Index 3 wraps to the same scene as index 0 (3 % 3 = 0) yet expects no rate_app, so the prompt
// depends on the saved index and not on the scene played.
INSTANTIATE_TEST_SUITE_P(Levels, FlowWinTest,
                         ::testing::Values(WinCase{0, {"rate_app", "level_completed"}, 1},
                                           WinCase{1, {"level_completed"}, 2},
                                           WinCase{3, {"level_completed"}, 4}));

TEST_F(FlowTest, ALossReportsTheReasonAndProgressAndKeepsTheLevel) {
    userData.SetCurrentLevel(2);
    game->StartCurrentLevel();
    ASSERT_TRUE(StepUntilStarted());
    stats.SetTruckZPosition(2.0f); // 1 of 8 units
    game->SetLose(Quorvane::Services::FailReason::Fall);

    const Platform::Json failed = Last("level_failed");
    ASSERT_FALSE(failed.is_null());
    EXPECT_EQ(failed.at("level"), 3);
    const std::string extra = failed.at("extra").get<std::string>();
    // One of 8 units is 1 / 8 * 100 = 12.5 percent. The match covers both keys at once, so it also
    // fixes their order in the text.
    EXPECT_NE(extra.find(R"("level_percent":12.5,"fail_reason":"Fall")"), std::string::npos) << extra;
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(userData.CurrentLevel(), 2);
    EXPECT_TRUE(log.Contains("Lose"));
    world.Step(3);
    EXPECT_EQ(LoadedScenes(), (Strings{"Main", "Level3"})) << "the lost level stays behind the lose screen";
}

// A single SkipLevel call does three things in order: it reports level 1 as completed, advances
// the saved index from 0 to 1, and starts that level, which reports itself as 2.
TEST_F(FlowTest, ASkipReportsTheSkippedLevelThenStartsTheNextWithItsOwnStartEvent) {
    game->StartCurrentLevel();
    ASSERT_TRUE(StepUntilStarted());
    game->SetLose(Quorvane::Services::FailReason::Collision);
    const std::size_t before = Calls().size();

    game->SkipLevel();
    Strings calls = Calls();
    calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(calls, (Strings{"level_completed", "level_started"}));
    const Platform::Json completed = Last("level_completed");
    EXPECT_EQ(completed.at("level"), 1);
    // The whole text is compared here. The time is 0.0 because this test never starts the timer.
    EXPECT_EQ(completed.at("extra"), R"({"time":0.0,"complete_type":"Skip"})");
    EXPECT_EQ(Last("level_started").at("level"), 2);
    EXPECT_EQ(userData.CurrentLevel(), 1);
    EXPECT_EQ(game->SelectedLevel(), "Level2");

    ASSERT_TRUE(StepUntilStarted());
    EXPECT_EQ(LoadedScenes(), (Strings{"Main", "Level2"}));
    // One from the first start and one from the level that followed the skip.
    EXPECT_EQ(Count("chunk_started"), 2u);
}

// Indices wrap in both directions. In C++ -5 % 3 is -2, and adding 3 gives 1, so -5 selects Level2
// just as 4 does.
TEST_F(FlowTest, ForceStartLevelSendsNothingAndSavesNothing) {
    userData.SetCurrentLevel(1);
    const struct {
        int index;
        const char* scene;
    } cases[] = {{2, "Level3"}, {0, "Level1"}, {4, "Level2"}, {-1, "Level3"}, {-3, "Level1"}, {-5, "Level2"}};
    for (const auto& c : cases) {
        game->ForceStartLevel(c.index);
        EXPECT_EQ(game->SelectedLevel(), c.scene) << "index " << c.index;
        ASSERT_TRUE(StepUntilStarted()) << "index " << c.index;
        // The extra frames let the scene of the previous case go, so that Main and the new level
        // are all that is left.
        world.Step(3);
        EXPECT_EQ(LoadedScenes(), (Strings{"Main", c.scene})) << "index " << c.index;
    }
    // The view is asked by scene name instead of index and must keep just as quiet about it.
    view->ForceStartLevel("Level2");
    ASSERT_TRUE(StepUntilStarted());
    EXPECT_EQ(LoadedScenes(), (Strings{"Main", "Level2"}));

    EXPECT_EQ(Calls(), Strings{}) << "no level-started and no chunk-started event";
    EXPECT_EQ(userData.CurrentLevel(), 1);
    EXPECT_EQ(Errors(), "");
}

// A paused, running level is the witness: a start that went through would end the pause, raise the
// start count and change the selection.
TEST_F(FlowTest, ForceStartingALevelThatDoesNotExistChangesNothing) {
    game->ForceStartLevel("Level1");
    ASSERT_TRUE(StepUntilStarted());
    pause->Pause();
    ASSERT_TRUE(pause->IsPaused());
    const int startsBefore = levelStarts;

    view->ForceStartLevel("Nowhere");
    game->ForceStartLevel("");
    levels->SetLevels({});
    game->ForceStartLevel(0);

    // One error for each refused request: the unknown name, the empty name, and an index with no
    // levels to wrap into.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains("ForceStartLevel(\"Nowhere\")"));
    EXPECT_TRUE(log.Contains("ForceStartLevel(0): the level list is empty"));
    EXPECT_EQ(levelStarts, startsBefore);
    EXPECT_EQ(game->SelectedLevel(), "Level1");
    EXPECT_TRUE(pause->IsPaused()) << "the running level goes on as it was";
    world.Step(3);
    EXPECT_EQ(LoadedScenes(), (Strings{"Main", "Level1"}));
}

TEST_F(FlowTest, ARestartedStartSequenceCallsTheEarlierCallbackOnce) {
    game->StartCurrentLevel();
    ASSERT_TRUE(StepUntilReady());
    // Five frames carry the run past its load but not to its end, so its callback is still owed
    // when the second start cuts it short.
    world.Step(5);
    ASSERT_TRUE(startSequence->IsRunning()) << "the screen step still runs";
    ASSERT_EQ(Count("chunk_started"), 0u);

    game->StartCurrentLevel();
    EXPECT_EQ(Calls(), (Strings{"level_started", "level_started", "chunk_started"}))
        << "the cut-short run's callback comes before the new run";
    // A loaded flag left over from the first run would let the new one pass this step before its
    // scene is there.
    EXPECT_FALSE(loadStep->IsLevelLoaded()) << "the new run waits for its own load";

    ASSERT_TRUE(StepUntilStarted());
    // The extra time would expose a late second callback from the cut-short run. Two starts must
    // end with exactly two chunk_started calls.
    world.RunFor(2.0f);
    EXPECT_EQ(Calls(), (Strings{"level_started", "level_started", "chunk_started", "chunk_started"}));
    EXPECT_EQ(LoadedScenes(), (Strings{"Main", "Level1"}));
}

TEST_F(FlowTest, AChunkIncreaseIsReportedAsCompletedThenStarted) {
    game->StartCurrentLevel();
    ASSERT_TRUE(StepUntilStarted());
    // Raising the event by hand needs no driving. The old chunk must be closed before the new one
    // opens.
    stats.ChunkIncreased.Raise();
    EXPECT_EQ(Calls(), (Strings{"level_started", "chunk_started", "chunk_completed", "chunk_started"}));
}

TEST_F(FlowTest, ALevelThatCannotBeLoadedIsReportedOnceAndTheStartScreenComesBack) {
    // The normal launch sequence runs first, so that a second launch can be put down to the failed
    // load.
    world.Step(3);
    ASSERT_EQ(launches, 1);
    levels->SetLevels({"Level1", "Unbaked"});
    userData.SetCurrentLevel(1);
    game->StartCurrentLevel();
    // A fixed time is used because this start never reaches the started state that
    // StepUntilStarted waits for.
    world.RunFor(3.0f);

    // Comparing the complete error text, not just a part of it, also proves that the failure is
    // logged only once.
    EXPECT_EQ(Errors(), "Level 'Unbaked' could not be loaded: the road path on 'Road' is unusable: _realStep "
                        "is 0, it must be positive; bake the level again; the start screen is shown again\n");
    EXPECT_EQ(launches, 2) << "the launch sequence shows the start screen again";
    EXPECT_EQ(startSequence->CurrentAction(), loadStep) << "the steps after the load (the HUD) do not run";
    EXPECT_EQ(game->CurrentRunState(), Quorvane::GameViewModel::RunState::LoadFailed);
    EXPECT_EQ(LoadedScenes(), Strings{"Main"});
    EXPECT_EQ(trucks->Truck(), nullptr);
    EXPECT_FALSE(pause->CanBePaused());
    EXPECT_EQ(Calls(), Strings{"level_started"});

    // The player can go on: the next start plays, and the failed start's callback sends nothing.
    userData.SetCurrentLevel(0);
    game->StartCurrentLevel();
    ASSERT_TRUE(StepUntilStarted());
    EXPECT_EQ(game->CurrentRunState(), Quorvane::GameViewModel::RunState::Playing);
    EXPECT_EQ(Calls(), (Strings{"level_started", "level_started", "chunk_started"}));
    EXPECT_EQ(LoadedScenes(), (Strings{"Main", "Level1"}));
    EXPECT_EQ(launches, 2);
}

} // namespace
