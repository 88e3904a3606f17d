#include "core/MainSceneLauncher.h"
#include "game/flow/FlowWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {
using FlowTesting::FlowTest;

TEST_F(FlowTest, ANormalStartRunsTheLaunchSequenceOnce) {
    EXPECT_EQ(launches, 0) << "not before the first frame";
    world.Step(3);
    EXPECT_EQ(launches, 1);
    game->StartCurrentLevel();
    ASSERT_TRUE(StepUntilStarted());
    EXPECT_EQ(launches, 1);
}

TEST_F(FlowTest, TheGameViewRunsTheWinAndLoseSequencesOfTheModel) {
    world.Step();
    game->StartCurrentLevel();
    ASSERT_TRUE(StepUntilStarted());
    game->SetLose(Quorvane::Services::FailReason::Slow);
    EXPECT_EQ(loseRuns, 1);
    EXPECT_EQ(winRuns, 0);
    game->SetWin();
    EXPECT_EQ(loseRuns, 1);
    EXPECT_EQ(winRuns, 1);
}

// The launcher's flag is process-wide: set for one test only.
struct LauncherActive {
    LauncherActive() { Quorvane::MainSceneLauncher::SetActiveForTests(true); }
    ~LauncherActive() { Quorvane::MainSceneLauncher::SetActiveForTests(false); }
};

TEST(GameViewLaunchTest, AStartThroughTheLauncherDoesNotRunTheLaunchSequence) {
    Testing::TestWorld world;
    const LauncherActive launcher;
    Platform::GameObject& ui = Platform::GameObject::Create("UI");
    ui.SetActive(false);
    int runs = 0;
    auto& step = ui.AddComponent<FlowTest::RunCounter>();
    step.count = &runs;
    auto& launch = ui.AddComponent<UnSec::UniversalSequence>();
    ASSERT_TRUE(FlowTesting::SetField(launch, "_actionList", FlowTesting::FieldAssigner::Objects{&step}));
    auto& view = ui.AddComponent<Quorvane::GameView>();
    ASSERT_TRUE(FlowTesting::SetField(view, "_launchSequence", &launch));
    ui.SetActive(true);
    world.Step(3);
    EXPECT_EQ(runs, 0);
}

TEST(GameViewLaunchTest, AMissingSequenceIsReportedAndSkipped) {
    Testing::TestWorld world;
    Testing::LogCapture log;
    Platform::GameObject& ui = Platform::GameObject::Create("Screens");
    ui.AddComponent<Quorvane::GameView>();
    world.Step();
    EXPECT_TRUE(log.Contains("GameView on 'Screens': _launchSequence is not set"));
}

} // namespace
