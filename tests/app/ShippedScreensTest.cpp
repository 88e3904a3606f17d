// The main scene's screens as shipped, tapped through the pointer path a person uses.
#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/ShippedGame.h"
#include "core/GameContext.h"
#include "core/GameViewModel.h"
#include "core/LevelsService.h"
#include "core/PauseService.h"
#include "platform/assets/SceneFileLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/di/Container.h"
#include "platform/input/Input.h"
#include "platform/input/InputDevice.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/DebugLevelButtonView.h"
#include "ui/DebugSkinButtonView.h"
#include "ui/DebugVibrationView.h"
#include "ui/MovementPresetButtonView.h"
#include "ui/TruckSpeedView.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace Quorvane;

// Drives the screens with simulated taps and keys on top of the running game that ShippedGame sets
// up. A test waits with StepUntil until an object can be tapped, taps it, then checks both what is
// on screen and the services behind it. The three pointers are taken from the container of the
// host that SetUp started and are not refreshed when a test replaces that host, so look services
// up again after a restart.
class ShippedScreensTest : public Testing::ShippedGame {
protected:
    // The base SetUp must come first: it creates and starts the host whose container the three
    // lookups read.
    void SetUp() override {
        ShippedGame::SetUp();
        game = &host->Context().GetContainer()->Resolve<GameViewModel>();
        levels = &host->Context().GetContainer()->Resolve<Services::LevelsService>();
        pause = &host->Context().GetContainer()->Resolve<Services::PauseService>();
    }

    // Whether a tap at the object's centre lands on it (it is shown and on top).
    static bool Reachable(const std::string& path) { return AutoPlayer::TapPoint(path.c_str()).has_value(); }
    // Press and release each get a frame of their own, at a point worked out once before the
    // press. The assertion leaves this method but not the calling test, so callers first wait
    // until the path is Reachable.
    void Tap(const std::string& path) {
        const std::optional<Platform::Vector2> at = AutoPlayer::TapPoint(path.c_str());
        ASSERT_TRUE(at.has_value()) << path << " is not on screen";
        Platform::Input::PointerDown(*at);
        Step();
        Platform::Input::PointerUp(*at);
        Step();
    }

    GameViewModel* game = nullptr;
    Services::LevelsService* levels = nullptr;
    Services::PauseService* pause = nullptr;
};

constexpr const char* Play = "Canvas/Screens/StartScreen/Play";

TEST_F(ShippedScreensTest, EveryButtonOfTheMainSceneIsBoundToAnOperationThatExists) {
    std::vector<Platform::Button*> buttons;
    Find("Canvas")->GetComponentsInChildren(buttons, true);
    // A lower bound, so new buttons do not break the test, while an empty or half-loaded canvas
    // cannot pass by giving the loop nothing to check.
    ASSERT_GE(buttons.size(), 8u) << "play, next, retry, skip, pause, resume, restart, home";
    for (const Platform::Button* button : buttons) {
        std::string problem;
        EXPECT_TRUE(button->CheckBindings(problem)) << button->GetGameObject().Name() << ": " << problem;
        // The debug screen's templates are bound when the menu copies them.
        const Platform::GameObject& object = button->GetGameObject();
        const bool boundAtRunTime = object.GetComponent<DebugLevelButtonView>() != nullptr ||
                                    object.GetComponent<MovementPresetButtonView>() != nullptr ||
                                    object.GetComponent<DebugSkinButtonView>() != nullptr ||
                                    object.GetComponent<DebugVibrationView>() != nullptr;
        // Checks both directions. A normal button gives !boundAtRunTime = true, so its list of
        // calls must not be empty; a template gives false, so its list must be empty. A template
        // with a stored call fails just as a normal button without one does.
        EXPECT_NE(button->PersistentOnClick().calls.empty(), !boundAtRunTime) << object.Name();
    }
}

TEST_F(ShippedScreensTest, ThePlayButtonStartsTheLevelAndTheHudTakesOver) {
    ASSERT_TRUE(StepUntil([&] { return Reachable(Play); }, 2.0f)) << "the launch shows the start screen";
    // Has to be checked before the tap, as the HUD's pause button is the sign used below that the
    // level has begun.
    EXPECT_FALSE(Reachable("Canvas/HUD/Pause")) << "no HUD before a level";
    Tap(Play);
    ASSERT_TRUE(StepUntil([&] { return Reachable("Canvas/HUD/Pause"); }, 5.0f));
    EXPECT_EQ(game->SelectedLevel(), "Level1");
    EXPECT_FALSE(Reachable(Play)) << "the start screen is gone";
}

// The HUD's speed gauge follows the truck of the running level: its bar fills and its number counts.
TEST_F(ShippedScreensTest, TheHudsSpeedGaugeShowsTheTrucksSpeed) {
    // Find walks the loaded scenes and does not ask what is on screen, so the gauge's parts can be
    // fetched before the level shows the HUD.
    Platform::GameObject* gauge = Find("Canvas/HUD/Speed");
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(gauge->GetComponent<TruckSpeedView>(), nullptr);
    const auto* bar = Find("Canvas/HUD/Speed/Gauge/Bar")->GetComponent<Platform::Image>();
    const auto* overspeed = Find("Canvas/HUD/Speed/Gauge/Overspeed")->GetComponent<Platform::Image>();
    const auto* number = Find("Canvas/HUD/Speed/Number")->GetComponent<Platform::Text>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(overspeed, nullptr);
    ASSERT_NE(number, nullptr);
    ASSERT_TRUE(StepUntil([&] { return Reachable(Play); }, 2.0f));
    Tap(Play);
    ASSERT_TRUE(StepUntil([&] { return Reachable("Canvas/HUD/Pause"); }, 5.0f));
    // Nothing steers or touches the screen after Play, so the truck has to gather speed by itself.
    // The number is read after this wait, when the bar is past half and a "0" would mean that the
    // text is not following.
    EXPECT_TRUE(StepUntil([&] { return bar->FillAmount() > 0.5f; }, 8.0f)) << "the truck gets going";
    EXPECT_NE(number->GetText(), "0");
    EXPECT_FLOAT_EQ(overspeed->FillAmount(), 0.0f) << "no boost on the first level";
}

TEST_F(ShippedScreensTest, PauseAndResumeButtonsStopAndRestartTime) {
    ASSERT_TRUE(StepUntil([&] { return Reachable(Play); }, 2.0f));
    Tap(Play);
    // The visible button is not enough: the service must also accept a pause, or the tap below
    // could come too early. Both have to hold in the same frame.
    ASSERT_TRUE(StepUntil([&] { return Reachable("Canvas/HUD/Pause") && pause->CanBePaused(); }, 10.0f));
    Tap("Canvas/HUD/Pause");
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_EQ(Platform::Time::TimeScale(), 0.0f);
    // StepUntil counts frames of options.frameTime, not scaled game time, so the wait still ends
    // with the time scale at 0.
    ASSERT_TRUE(StepUntil([&] { return Reachable("Canvas/Screens/PauseScreen/Resume"); }, 1.0f))
        << "the pause screen shows while time stands still";
    Tap("Canvas/Screens/PauseScreen/Resume");
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_GT(Platform::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(StepUntil([&] { return !Reachable("Canvas/Screens/PauseScreen/Resume"); }, 1.0f));
}

TEST_F(ShippedScreensTest, TheLoseScreensRetryStartsTheSameLevel) {
    ASSERT_TRUE(StepUntil([&] { return Reachable(Play); }, 2.0f));
    Tap(Play);
    ASSERT_TRUE(StepUntil([&] { return Reachable("Canvas/HUD/Pause"); }, 5.0f));
    // Reports the loss straight to the view model, so the test reaches the lose screen without
    // having to drive a level badly.
    game->SetLose(Services::FailReason::Slow);
    ASSERT_TRUE(StepUntil([&] { return Reachable("Canvas/Screens/LoseScreen/Retry"); }, 5.0f));
    EXPECT_FALSE(Reachable("Canvas/HUD/Pause"));
    Tap("Canvas/Screens/LoseScreen/Retry");
    ASSERT_TRUE(StepUntil([&] { return Reachable("Canvas/HUD/Pause"); }, 5.0f));
    // A retry must not move on: the level number is still 1 after the second start.
    EXPECT_EQ(levels->VisibleCurrentLevel(), 1);
}

TEST_F(ShippedScreensTest, ThePlayersScreensOfferNoTestersButtons) {
    for (const char* path :
         {"Canvas/Screens/StartScreen/TestLevel", "Canvas/Screens/StartScreen/ResetProgress",
          "Canvas/Screens/WinScreen/TestLevel", "Canvas/Screens/LoseScreen/TestLevel"}) {
        // Find also returns objects that are not shown, so hiding such a button is not enough to
        // pass; it must be absent from the loaded scenes.
        EXPECT_EQ(Find(path), nullptr) << path << " belongs on the debug screen";
    }
}

// Escape pauses a run and resumes it; the pause screen's restart plays the level from its start and
// its home button leaves the level for the start screen.
TEST_F(ShippedScreensTest, ThePauseScreenResumesRestartsAndGoesHome) {
    Platform::Keyboard::SetPresent(true);
    ASSERT_TRUE(StepUntil([&] { return Reachable(Play); }, 2.0f));
    Tap(Play);
    ASSERT_TRUE(StepUntil([&] { return Reachable("Canvas/HUD/Pause") && pause->CanBePaused(); }, 10.0f));
    Press(Platform::Keyboard::Key::Escape);
    EXPECT_TRUE(pause->IsPaused());
    Press(Platform::Keyboard::Key::P);
    EXPECT_FALSE(pause->IsPaused()) << "the same keys resume";

    // The condition never holds, so this simply plays one second of frames and its result is of no
    // interest. The run is then well under way when it is restarted.
    StepUntil([] { return false; }, 1.0f);
    // The level's name is the same before and after a restart, so the run's id is what tells a new
    // run from the old one continued.
    const GameViewModel::RunId before = game->CurrentRun();
    Press(Platform::Keyboard::Key::P);
    ASSERT_TRUE(StepUntil([&] { return Reachable("Canvas/Screens/PauseScreen/Restart"); }, 1.0f));
    Tap("Canvas/Screens/PauseScreen/Restart");
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_GT(game->CurrentRun(), before) << "a new run of the same level";
    // The new run needs the same wait as the first, since the Escape below only counts once
    // pausing is allowed again.
    ASSERT_TRUE(StepUntil([&] { return Reachable("Canvas/HUD/Pause") && pause->CanBePaused(); }, 10.0f));
    EXPECT_EQ(game->SelectedLevel(), "Level1");

    Press(Platform::Keyboard::Key::Escape);
    ASSERT_TRUE(StepUntil([&] { return Reachable("Canvas/Screens/PauseScreen/Home"); }, 1.0f));
    Tap("Canvas/Screens/PauseScreen/Home");
    // Home has to lift the pause as well as leave the level; otherwise the start screen would come
    // up with time still stopped.
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_GT(Platform::Time::TimeScale(), 0.0f);
    ASSERT_TRUE(StepUntil([&] { return Reachable(Play); }, 2.0f)) << "the start screen again";
    EXPECT_FALSE(Reachable("Canvas/HUD/Pause")) << "no HUD on the start screen";
    // Only the main scene may remain. A level scene left loaded would be counted here even if
    // nothing of it could be seen.
    EXPECT_EQ(host->GetEngine().Scenes().SceneCount(), 1u) << "the level is gone";
    Press(Platform::Keyboard::Key::Escape);
    EXPECT_FALSE(pause->IsPaused()) << "nothing to pause on the start screen";
    Tap(Play);
    EXPECT_TRUE(StepUntil([&] { return Reachable("Canvas/HUD/Pause"); }, 5.0f)) << "and a level plays again";
}

TEST_F(ShippedScreensTest, ASecondGameInTheSameProcessOpensOnTheStartScreenToo) {
    ASSERT_TRUE(StepUntil([&] { return Reachable(Play); }, 2.0f));
    Tap(Play);
    ASSERT_TRUE(StepUntil([&] { return Reachable("Canvas/HUD/Pause"); }, 5.0f))
        << "a level with its launcher";
    // The first game ends in the middle of a level, and the second starts in the same process with
    // the same options, data folder and clock. Whatever the first left behind outside its host
    // would show up now. The fixture's game, levels and pause still refer to the first host, so
    // the rest of the test goes by Reachable alone.
    host.reset();
    host.emplace(options, clock);
    std::string error;
    ASSERT_TRUE(host->Start(error)) << error;
    EXPECT_TRUE(StepUntil([&] { return Reachable(Play); }, 2.0f))
        << "the first game's level launcher does not count for the second game";
}

} // namespace

namespace {

// Enter plays, and the tutorial's hint then names the keys; the pad's stick and the drag likewise.
TEST_F(ShippedScreensTest, EnterPlaysAndTheSteeringHintFollowsTheDeviceUsedLast) {
    Platform::Keyboard::SetPresent(true);
    ASSERT_TRUE(StepUntil([&] { return Reachable(Play); }, 2.0f));
    Step(30);
    Platform::Keyboard::KeyDown(Platform::Keyboard::Key::Enter);
    Step();
    Platform::Keyboard::KeyUp(Platform::Keyboard::Key::Enter);
    Platform::Keyboard::NewFrame();
    ASSERT_TRUE(StepUntil([&] { return Reachable("Canvas/HUD/Pause"); }, 5.0f)) << "Enter pressed PLAY";

    // Looked up after the level has started, with Enter as the last input, so the first text
    // expected is the one for keys.
    const auto* hint = Find("Canvas/Tutorial/Hint")->GetComponent<Platform::Text>();
    Platform::GameObject* hand = Find("Canvas/Tutorial/Hand");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetText(), "\u2190 \u2192 to steer");
    EXPECT_FALSE(hand->ActiveSelf()) << "no swiping hand for keys";
    // Reports the device directly, so no gamepad is needed. The frame stepped after it lets the
    // hint catch up before its text is read.
    Platform::InputDevice::Used(Platform::InputDevice::Kind::Gamepad);
    Step();
    EXPECT_EQ(hint->GetText(), "Left stick to steer");
    Platform::InputDevice::Used(Platform::InputDevice::Kind::Pointer);
    Step();
    EXPECT_EQ(hint->GetText(), "Drag to steer");
    // The hand was inactive for keys and must come back for the pointer, so the view has to switch
    // it both ways and not just hide it once.
    EXPECT_TRUE(hand->ActiveSelf());
}

} // namespace
