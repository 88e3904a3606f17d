/*
 * Drives a WindowRunner frame by frame with a virtual SDL pad and checks that its buttons, stick
 * and removal reach the truck and the pause state. The tests set the pad's state through SDL and
 * then run frames, because the game sees a change only when a frame runs. Waits for the start
 * button or the truck use RunUntil with a frame limit, and fixed waits use Run. The environment
 * must be set before the runner opens the window, and PlugIn must come before a press or a stick
 * movement.
 */
#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/WindowRunner.h"
#include "core/GameContext.h"
#include "core/PauseService.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"
#include "platform/input/InputDevice.h"
#include "platform/sdk/TempFolder.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

#include <SDL.h>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace Quorvane {
namespace {

// The game in an offscreen window with a pad SDL makes up (a virtual joystick laid out as a game
// controller): plugged in, it starts a level with A, steers with its stick, brakes with B, and
// pulling it out pauses the run.
class GamepadWindowTest : public ::testing::Test {
protected:
    // Declared before the runner, so the folder outlives the game that uses it as its data
    // directory.
    Testing::TempFolder data;
    CommandLine options;
    std::unique_ptr<WindowRunner> runner;
    // Together with the null pad this marks "nothing plugged in"; TearDown releases only what is
    // still held.
    int padIndex = -1;
    SDL_Joystick* pad = nullptr;

    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        // An offscreen window never has the focus, without which SDL holds back a pad's events.
        ::setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        // Input is reached through static calls and not through the runner, so state from an
        // earlier test in this process has to be cleared.
        Platform::Input::Reset();
        options.dataDir = data.Path().string();
        runner = std::make_unique<WindowRunner>(options, WindowRunner::Pacing::Fixed);
        std::string error;
        ASSERT_TRUE(runner->Open(error)) << error;
    }
    void TearDown() override {
        // The pad is released before the runner, the reverse of the order in which they were set
        // up. After PullOut there is only the runner left to end.
        if (pad != nullptr) {
            SDL_JoystickClose(pad);
        }
        if (padIndex >= 0) {
            SDL_JoystickDetachVirtual(padIndex);
        }
        runner.reset();
    }

    void PlugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // A full controller layout lets the SDL_CONTROLLER constants serve directly as the virtual
        // pad's axis and button numbers.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Virtual pad";
        padIndex = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(padIndex, 0) << SDL_GetError();
        // Attaching yields only an index; setting buttons and axes needs the opened handle.
        pad = SDL_JoystickOpen(padIndex);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
    }
    void PullOut() {
        SDL_JoystickClose(pad);
        // Cleared so that TearDown does not close the pad a second time.
        pad = nullptr;
        SDL_JoystickDetachVirtual(padIndex);
        padIndex = -1;
    }
    // Frames until `done`, at most `frames`; false if it never was.
    bool RunUntil(const std::function<bool()>& done, int frames) {
        // The condition is checked after each frame, so at least one frame runs even if it already
        // holds. A runner that ends early also gives false.
        for (int i = 0; i < frames; ++i) {
            if (runner->Frame() != WindowRunner::FrameEnd::Next) {
                return false;
            }
            if (done()) {
                return true;
            }
        }
        return false;
    }
    void Run(int frames) {
        RunUntil([] { return false; }, frames);
    }
    // Holds the button for two frames and lets it go for two. Without frames between the two
    // calls, the press would be undone before the game could see it.
    void Press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(pad, button, 1);
        Run(2);
        SDL_JoystickSetVirtualButton(pad, button, 0);
        Run(2);
    }
    template <class T>
    T& Resolve() {
        return runner->Host().Context().GetContainer()->Resolve<T>();
    }
};

TEST_F(GamepadWindowTest, APadStartsALevelSteersBrakesAndPausesWhenPulledOut) {
    PlugIn();
    ASSERT_TRUE(RunUntil([] { return Platform::Gamepad::Connected(); }, 10)) << "the pad arrives as an event";
    ASSERT_TRUE(RunUntil([] { return AutoPlayer::TapPoint(AutoPlayer::StartButtonPath).has_value(); }, 300));
    Run(40); // the start screen's show has ended

    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(Platform::InputDevice::Last(), Platform::InputDevice::Kind::Gamepad);
    auto& trucks = Resolve<Services::TruckService>();
    ASSERT_TRUE(RunUntil([&] { return trucks.Truck() != nullptr; }, 300)) << "A pressed PLAY";
    Run(90);
    const TruckView& truck = *trucks.Truck();
    const float lane = truck.RealRoadLane();

    // 32767 is the top of SDL's axis range, the stick fully to the right.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Run(45);
    EXPECT_GT(truck.RealRoadLane(), lane + 0.2f) << "the stick steered right";
    // Centred again, with frames to settle, before the speed for the brake check is read.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    Run(30);

    const float speed = truck.ForwardSpeed();
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
    Run(30);
    EXPECT_TRUE(truck.Breaking()) << "B brakes";
    EXPECT_LT(truck.ForwardSpeed(), speed - 1.0f);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 0);
    Run(10);

    auto& pause = Resolve<Services::PauseService>();
    // Makes sure that the pause seen below comes from pulling the pad out.
    ASSERT_FALSE(pause.IsPaused());
    PullOut();
    EXPECT_TRUE(RunUntil([&] { return pause.IsPaused(); }, 10)) << "pulling the pad out paused the run";
    EXPECT_FALSE(Platform::Gamepad::Connected());
}

TEST_F(GamepadWindowTest, StartPausesAndResumesARun) {
    PlugIn();
    ASSERT_TRUE(RunUntil([] { return AutoPlayer::TapPoint(AutoPlayer::StartButtonPath).has_value(); }, 300));
    Run(40);
    Press(SDL_CONTROLLER_BUTTON_A);
    auto& trucks = Resolve<Services::TruckService>();
    ASSERT_TRUE(RunUntil([&] { return trucks.Truck() != nullptr; }, 300));
    Run(60);
    auto& pause = Resolve<Services::PauseService>();
    // Press runs four frames itself, so the pause must show without a further wait.
    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(pause.IsPaused());
    Run(40);
    Press(SDL_CONTROLLER_BUTTON_A); // the pause screen's primary button: Resume
    EXPECT_TRUE(RunUntil([&] { return !pause.IsPaused(); }, 30));
}

} // namespace
} // namespace Quorvane
