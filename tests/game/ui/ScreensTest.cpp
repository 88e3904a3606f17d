/*
 * Calls the button methods of the start, win, lose and pause views directly and checks what
 * follows in the game flow, the saved user data, the reported events and the pause animator. The
 * fixture builds the four views on one object in the main scene and injects them before they wake.
 * Starting a level takes several frames, so a press is followed by StepUntilStarted, and by
 * StepUntilReady where the level has to be running. The button and skip tests are parameterised,
 * with one row for each button or advertisement result.
 */
#include "game/flow/FlowWorld.h"
#include "game/ui/UiTesting.h"
#include "platform/core/Time.h"
#include "support/FieldSetter.h"
#include "ui/LoseScreenView.h"
#include "ui/PauseScreenView.h"
#include "ui/StartScreenView.h"
#include "ui/WinScreenView.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using FlowTesting::FlowTest;
using Testing::SetField;

// The game's flow with the start, win, lose and pause screens in the main scene, injected from the
// container like the rest of it. Three levels: Level1, Level2, Level3.
class ScreensTest : public FlowTest {
public:
    // Public because the lambdas in the button table and the parameter structs stand outside the
    // class and reach the views through the fixture.
    Quorvane::StartScreenView* startScreen = nullptr;
    Quorvane::WinScreenView* winScreen = nullptr;
    Quorvane::LoseScreenView* loseScreen = nullptr;
    Quorvane::PauseScreenView* pauseScreen = nullptr;
    Platform::Animator* pauseAnimator = nullptr;

protected:
    void SetUp() override {
        FlowTest::SetUp();
        Platform::GameObject& screens = Platform::GameObject::Create("Screens", main);
        // The object stays inactive while the views are added, the pause screen gets its animator
        // and the container injects them all. Activating it earlier would wake views whose
        // dependencies are not set.
        screens.SetActive(false);
        startScreen = &screens.AddComponent<Quorvane::StartScreenView>();
        winScreen = &screens.AddComponent<Quorvane::WinScreenView>();
        loseScreen = &screens.AddComponent<Quorvane::LoseScreenView>();
        pauseAnimator = &UiTesting::AddAnimator(screens, {"Show", "Hide"});
        pauseScreen = &screens.AddComponent<Quorvane::PauseScreenView>();
        ASSERT_TRUE(SetField(*pauseScreen, "_animator", pauseAnimator));
        container.InjectGameObject(screens);
        screens.SetActive(true);
        world.Step();
    }

    // Starts the player's current level and plays until it is running.
    void PlayCurrentLevel() {
        // The level to start comes from the saved index, so a test that wants another one calls
        // SetCurrentLevel first. In a fresh fixture this is index 0, Level1.
        game->StartCurrentLevel();
        ASSERT_TRUE(StepUntilStarted());
        ASSERT_TRUE(StepUntilReady());
    }
};

struct ButtonCase {
    const char* name;
    // Takes the fixture rather than a view, because the table is built before any SetUp has run
    // and the view pointers are still null then.
    std::function<void(ScreensTest&)> press;
    const char* level; // the level the press starts
    int starts;        // level starts reported to analytics
    int savedIndex;    // the saved level index afterwards
};

class ScreenButtonTest : public ScreensTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ScreenButtonTest, TheButtonStartsItsLevelThroughTheFlow) {
    userData.SetCurrentLevel(1);
    // Counted before the press, so that only the starts the button itself causes are compared with
    // the expected number.
    const std::size_t startedBefore = Count("level_started");
    GetParam().press(*this);
    ASSERT_TRUE(StepUntilStarted());
    ASSERT_TRUE(StepUntilReady());
    EXPECT_EQ(game->SelectedLevel(), GetParam().level);
    // The whole list is compared: the level is loaded beside the main scene, and no other level
    // scene is left over.
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Main", GetParam().level}));
    EXPECT_EQ(Count("level_started") - startedBefore, static_cast<std::size_t>(GetParam().starts));
    EXPECT_EQ(userData.CurrentLevel(), GetParam().savedIndex) << "the level played is the one saved";
    EXPECT_EQ(Errors(), "");
}

// Every case begins with saved index 1. StartLevel plays that level, Level2, reports one start and
// leaves the index at 1. StartTestLevel plays Level3, the last of three, reports none and moves
// the saved index to 2.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenButtonTest,
    ::testing::Values(
        // The current level is the saved one: index 1.
        ButtonCase{"StartScreenStartLevel", [](ScreensTest& screens) { screens.startScreen->StartLevel(); },
                   "Level2", 1, 1},
        ButtonCase{"WinScreenStartLevel", [](ScreensTest& screens) { screens.winScreen->StartLevel(); },
                   "Level2", 1, 1},
        ButtonCase{"LoseScreenStartLevel", [](ScreensTest& screens) { screens.loseScreen->StartLevel(); },
                   "Level2", 1, 1},
        // The test buttons start the last level of the list, without analytics, and save it.
        ButtonCase{"StartScreenTestLevel",
                   [](ScreensTest& screens) { screens.startScreen->StartTestLevel(); }, "Level3", 0, 2},
        ButtonCase{"WinScreenTestLevel", [](ScreensTest& screens) { screens.winScreen->StartTestLevel(); },
                   "Level3", 0, 2},
        ButtonCase{"LoseScreenTestLevel", [](ScreensTest& screens) { screens.loseScreen->StartTestLevel(); },
                   "Level3", 0, 2}),
    [](const ::testing::TestParamInfo<ButtonCase>& param) { return std::string(param.param.name); });

// The win moves the saved index from 0 to 1, so the win screen starts Level2. The loss leaves it
// at 1, so the lose screen starts Level2 once more: both buttons do the same thing, and only the
// saved index differs.
TEST_F(ScreensTest, AfterAWinTheWinScreenStartsTheNextLevelAndAfterALossTheLoseScreenTheSame) {
    PlayCurrentLevel();
    game->SetWin();
    winScreen->StartLevel();
    ASSERT_TRUE(StepUntilStarted());
    EXPECT_EQ(game->SelectedLevel(), "Level2");

    ASSERT_TRUE(StepUntilReady());
    game->SetLose(Quorvane::Services::FailReason::Slow);
    loseScreen->StartLevel();
    ASSERT_TRUE(StepUntilStarted());
    EXPECT_EQ(game->SelectedLevel(), "Level2");
    EXPECT_EQ(userData.CurrentLevel(), 1);
}

TEST_F(ScreensTest, DropProgressReturnsToTheFirstLevelWithHapticsOn) {
    // Both values are set away from what the reset should give, so that neither check can pass on
    // an untouched value.
    userData.SetCurrentLevel(4);
    userData.SetHapticEnabled(false);
    startScreen->DropProgress();
    EXPECT_EQ(userData.CurrentLevel(), 0);
    EXPECT_TRUE(userData.HapticEnabled());
    Quorvane::Services::UserDataService reloaded; // the same data folder: what was saved
    EXPECT_EQ(reloaded.CurrentLevel(), 0);
    EXPECT_TRUE(reloaded.HapticEnabled());
}

struct SkipCase {
    // The name becomes the suffix of the generated test's name, so it must be unique in the table
    // and hold only letters, digits or underscores.
    const char* name;
    bool rewarded;
    int savedIndexAfter;
    const char* selectedAfter;
};

class SkipLevelTest : public ScreensTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipLevelTest, OnlyAWatchedRewardedAdvertisementSkipsTheLevel) {
    PlayCurrentLevel();
    game->SetLose(Quorvane::Services::FailReason::Slow);
    world.Step();
    // The result of the advertisement has to be chosen before SkipLevel asks for it.
    Platform::DesktopSdk::AdSettings ads;
    ads.rewardedGranted = GetParam().rewarded;
    sdk.SetAdSettings(ads);
    const int startsBefore = levelStarts;

    loseScreen->SkipLevel();
    EXPECT_EQ(Last("rewarded").at("placement"), "ad_interstitial_lose_screen");
    ASSERT_TRUE(StepUntilStarted());
    EXPECT_EQ(userData.CurrentLevel(), GetParam().savedIndexAfter);
    // With the reward the index goes from 0 to 1 and Level2 starts, which counts as one start.
    // Without it the index stays at 0, Level1 stays selected and the number of starts does not
    // change.
    EXPECT_EQ(levelStarts - startsBefore, GetParam().rewarded ? 1 : 0);
    EXPECT_EQ(game->SelectedLevel(), GetParam().selectedAfter);
    // Needs no count from before, as the level was lost and not won: the one completion is the
    // skip itself.
    EXPECT_EQ(Count("level_completed"), GetParam().rewarded ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Screens, SkipLevelTest,
                         ::testing::Values(SkipCase{"Rewarded", true, 1, "Level2"},
                                           SkipCase{"NotRewarded", false, 0, "Level1"}),
                         [](const ::testing::TestParamInfo<SkipCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(LoseScreenSkipTest, AScreenThatWasNotInjectedAsksForNoAdvertisement) {
    Testing::TestWorld world;
    UiTesting::FakeSdk sdk;
    // Has to exist before SkipLevel is called, as the message is expected from that call.
    Testing::LogCapture log;
    auto& screen = Platform::GameObject::Create("Lose").AddComponent<Quorvane::LoseScreenView>();
    screen.SkipLevel();
    EXPECT_TRUE(sdk.rewardedPlacements.empty());
    EXPECT_TRUE(log.Contains("LoseScreenView on 'Lose' was not injected"));
}

TEST_F(ScreensTest, ThePauseScreenShowsWhilePausedAndItsButtonResumes) {
    PlayCurrentLevel();
    ASSERT_TRUE(pause->CanBePaused());
    // Clears whatever was set while the level was starting. The results are ignored; from here on
    // a trigger found set comes from the calls below.
    UiTesting::TakeTrigger(*pauseAnimator, "Show");
    UiTesting::TakeTrigger(*pauseAnimator, "Hide");

    pause->Pause();
    EXPECT_TRUE(UiTesting::TakeTrigger(*pauseAnimator, "Show"));
    EXPECT_FALSE(UiTesting::TakeTrigger(*pauseAnimator, "Hide"));
    EXPECT_EQ(Platform::Time::TimeScale(), 0.0f);

    pauseScreen->Resume();
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_TRUE(UiTesting::TakeTrigger(*pauseAnimator, "Hide"));
    EXPECT_EQ(Platform::Time::TimeScale(), 1.0f);

    // A second tap while the screen hides changes nothing.
    pauseScreen->Resume();
    EXPECT_FALSE(UiTesting::TakeTrigger(*pauseAnimator, "Hide"));
    EXPECT_EQ(Platform::Time::TimeScale(), 1.0f);

    // Pauses from the background are shown too, for the whole life of the main scene.
    pause->Pause();
    EXPECT_TRUE(UiTesting::TakeTrigger(*pauseAnimator, "Show"));
    // Clearing the game during a pause ends the pause as well: the screen is told to hide although
    // Resume was not called.
    game->Clear();
    EXPECT_TRUE(UiTesting::TakeTrigger(*pauseAnimator, "Hide"));
}

} // namespace
