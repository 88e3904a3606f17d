/*
 * Checks that the game view runs the right screen sequence at the right moment, and that F12
 * becomes a screenshot request. The launch sequence belongs to the first frames, the win and lose
 * sequences to the model's results. Most tests use the FlowTest world and its run counters, while
 * two build a bare view because they need the launcher flag or unset fields from the beginning.
 */
#include "core/MainSceneLauncher.h"
#include "game/flow/FlowWorld.h"
#include "platform/input/Keyboard.h"
#include "platform/render/ScreenCapture.h"
#include "support/FieldSetter.h"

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
    // Loss and win follow each other in one world, so each must raise its own counter and leave
    // the other as it was.
    game->SetLose(Quorvane::Services::FailReason::Slow);
    EXPECT_EQ(loseRuns, 1);
    EXPECT_EQ(winRuns, 0);
    game->StartCurrentLevel();
    ASSERT_TRUE(StepUntilStarted());
    game->SetWin();
    EXPECT_EQ(loseRuns, 1);
    EXPECT_EQ(winRuns, 1);
}

// The launcher's flag is process-wide: set for one test only.
struct LauncherActive {
    // The destructor resets the flag even when a failed assertion leaves the test early, so later
    // tests in the process do not inherit it.
    LauncherActive() { Quorvane::MainSceneLauncher::SetActiveForTests(true); }
    ~LauncherActive() { Quorvane::MainSceneLauncher::SetActiveForTests(false); }
};

TEST(GameViewLaunchTest, AStartThroughTheLauncherDoesNotRunTheLaunchSequence) {
    Testing::TestWorld world;
    const LauncherActive launcher;
    Platform::GameObject& ui = Platform::GameObject::Create("UI");
    // The object stays inactive while its fields are filled, so the view wakes with its sequence
    // and step already in place.
    ui.SetActive(false);
    int runs = 0;
    auto& step = ui.AddComponent<FlowTest::RunCounter>();
    step.count = &runs;
    auto& launch = ui.AddComponent<UnSec::UniversalSequence>();
    ASSERT_TRUE(Testing::SetField(launch, "_actionList", Testing::FieldSetter::Objects{&step}));
    auto& view = ui.AddComponent<Quorvane::GameView>();
    ASSERT_TRUE(Testing::SetField(view, "_launchSequence", &launch));
    ui.SetActive(true);
    world.Step(3);
    EXPECT_EQ(runs, 0);
}

TEST(GameViewLaunchTest, AMissingSequenceIsReportedAndSkipped) {
    Testing::TestWorld world;
    Testing::LogCapture log;
    Platform::GameObject& ui = Platform::GameObject::Create("Screens");
    // No sequence is set on this view, and its first frame must get past the gap with an error
    // message.
    ui.AddComponent<Quorvane::GameView>();
    world.Step();
    EXPECT_TRUE(log.Contains("GameView on 'Screens': _launchSequence is not set"));
}

TEST_F(FlowTest, F12AsksForOneScreenshotNamedByTheDateWithoutAFolderSeparator) {
    using Platform::Keyboard;
    world.Step();
    Keyboard::SetPresent(true);
    Keyboard::KeyDown(Keyboard::Key::F12);
    world.Step();
    // Taking the request also removes it, so a request found after the next frame could only come
    // from the held key.
    const std::optional<std::string> name = Platform::ScreenCapture::TakeRequest();
    ASSERT_TRUE(name.has_value());
    EXPECT_TRUE(name->starts_with("screen ") && name->ends_with(".png")) << *name;
    EXPECT_EQ(name->find('/'), std::string::npos) << *name;
    // Only the length of the sample counts, not its date. This checks the shape of the name
    // without knowing the current time.
    EXPECT_EQ(name->size(), std::string("screen 2026-12-23 08-00-00.png").size()) << *name;

    Keyboard::NewFrame(); // held: no second picture
    world.Step();
    EXPECT_FALSE(Platform::ScreenCapture::HasRequest());
}

} // namespace
