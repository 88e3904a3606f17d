/*
 * Checks steering and braking by keyboard and gamepad, from the smallest piece up. `KeySteering`
 * is fed directions and time steps by hand, `PlayerControls` is queried right after keys, buttons
 * or axes are set, and the `KeyJoystick` tests run both joysticks of the shipped canvas. There a
 * held key acts as a finger that slides aside as the ramp grows, so the joysticks turn it into a
 * target lane as they do a touch. Device state is set through static functions, so `ControlKeys`
 * and `PadControls` reset it after each case.
 */
#include "truck/KeySteering.h"

#include "game/steering/SteeringScene.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Keyboard.h"
#include "truck/PlayerControls.h"

#include <vector>

namespace {

using namespace SteeringTesting;
using Platform::Keyboard;
using Quorvane::KeySteering;
using Quorvane::PlayerControls;

// --- the ramp on its own ---------------------------------------------------------------------

struct RampCase {
    const char* name;
    std::vector<float> directions; // one per 0.02 s step
    // Share of full deflection, from -1 for left to 1 for right. A step moves it by 0.02 / 0.3, a
    // fifteenth, so 5 steps give 1/3.
    float value;
    // True when the last direction was not 0. It cannot be read off the value, which passes
    // through 0 while a reversed key is held.
    bool held;
};

class KeyRamp : public ::testing::TestWithParam<RampCase> {};

TEST_P(KeyRamp, TheValueFollowsTheHeldKeyOverTime) {
    const RampCase& c = GetParam();
    KeySteering keys;
    for (const float direction : c.directions) {
        keys.Advance(direction, 0.02f);
    }
    EXPECT_NEAR(keys.Value(), c.value, 1e-5f);
    EXPECT_EQ(keys.Held(), c.held);
}

// Appends `steps` equal directions to `before`, so nested calls read from the inside out.
// `Held(-1, 30, Held(1, 15))` is 15 steps right, which reach 1, then 30 left, which pass 0 after
// 15 and end at -1. `steps` must not be negative, as it is cast to an unsigned count.
std::vector<float> Held(float direction, int steps, std::vector<float> before = {}) {
    before.insert(before.end(), static_cast<std::size_t>(steps), direction);
    return before;
}

// RampSeconds 0.3: 15 steps of 0.02 s from nothing to full.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyRamp,
    ::testing::Values(
        RampCase{"OneStep", Held(1, 1), 0.02f / 0.3f, true}, RampCase{"Third", Held(1, 5), 1.0f / 3.0f, true},
        RampCase{"TwoThirdsLeft", Held(-1, 10), -2.0f / 3.0f, true},
        RampCase{"FullAfterTheRampTime", Held(1, 15), 1, true}, RampCase{"StaysFull", Held(1, 40), 1, true},
        // The other key takes over: back through 0 at the same rate, still held.
        RampCase{"ReversedHalfway", Held(-1, 15, Held(1, 15)), 0, true},
        RampCase{"ReversedFully", Held(-1, 30, Held(1, 15)), -1, true},
        RampCase{"ReleaseEndsAtOnce", Held(0, 1, Held(1, 15)), 0, false},
        RampCase{"PressedAgainRampsFromNothing", Held(1, 1, Held(0, 1, Held(1, 15))), 0.02f / 0.3f, true},
        RampCase{"PausedTimeHoldsTheRamp", {1, 1}, 0.04f / 0.3f, true}),
    [](const auto& p) { return std::string(p.param.name); });

struct KeysCase {
    const char* name;
    std::vector<Keyboard::Key> held;
    float steer;
    bool brake;
};

class ControlKeys : public ::testing::TestWithParam<KeysCase> {
protected:
    // The pressed keys are static state and would still be down in the next case.
    void TearDown() override { Keyboard::Reset(); }
};

TEST_P(ControlKeys, WhichKeysSteerAndBrake) {
    const KeysCase& c = GetParam();
    Keyboard::SetPresent(true);
    for (const Keyboard::Key key : c.held) {
        Keyboard::KeyDown(key);
    }
    EXPECT_EQ(PlayerControls::SteerDirection(), c.steer);
    EXPECT_EQ(PlayerControls::BrakeHeld(), c.brake);
}

using K = Keyboard::Key;
// A side counts once however many of its keys are down, and opposite sides add up to -1 + 1 = 0.
// Braking does not depend on steering.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlKeys,
    ::testing::Values(KeysCase{"Nothing", {}, 0, false}, KeysCase{"Left", {K::Left}, -1, false},
                      KeysCase{"A", {K::A}, -1, false}, KeysCase{"Right", {K::Right}, 1, false},
                      KeysCase{"D", {K::D}, 1, false},
                      KeysCase{"LeftAndAIsStillLeft", {K::Left, K::A}, -1, false},
                      KeysCase{"BothSidesCancel", {K::Left, K::D}, 0, false},
                      KeysCase{"Space", {K::Space}, 0, true}, KeysCase{"S", {K::S}, 0, true},
                      KeysCase{"Down", {K::Down}, 0, true},
                      KeysCase{"UpNeitherSteersNorBrakes", {K::Up, K::W}, 0, false},
                      KeysCase{"SteerWhileBraking", {K::Right, K::Space}, 1, true}),
    [](const auto& p) { return std::string(p.param.name); });

// --- through the shipped relative joystick ---------------------------------------------------

class KeyJoystick : public JoystickTest {
protected:
    void SetUp() override {
        JoystickTest::SetUp();
        Keyboard::SetPresent(true);
    }
};

TEST_F(KeyJoystick, AHeldKeyRampsTheJoysticksOffsetAndSteersTheTruckLikeAFingerHeldAside) {
    ASSERT_TRUE(LoadWithCanvas());
    Launch(GearsMode::Gears2);
    world.RunFor(0.5f);
    CanvasGroup& group = *Child("Joystick2").GetComponent<CanvasGroup>();
    int touched = 0;
    Platform::Subscription subscription = Relative().Touched.Subscribe([&] { ++touched; });

    Keyboard::KeyDown(Keyboard::Key::Right);
    // Frames held -> the finger's offset (`_width` 150, full after 15 frames of 0.02 s).
    const std::vector<std::pair<int, float>> table = {{1, 10}, {4, 40}, {10, 100}, {15, 150}, {25, 150}};
    int frames = 0;
    for (const auto& [until, offset] : table) {
        // `until` counts frames from the key press, so only the difference is stepped: 1, 3, 6, 5
        // and 10. The ramp adds 150 / 15 = 10 pixels a frame until it is full.
        world.Step(until - frames);
        frames = until;
        EXPECT_NEAR(Relative().Offset().Value(), offset, 1e-3f) << "after " << until << " frames";
        EXPECT_NEAR(RoadLane(), std::min(RealRoadLane() + offset / 150.0f, 1.0f), 1e-4f) << until;
    }
    EXPECT_EQ(group.Alpha(), 1.0f) << "the control shows while the key is held";
    EXPECT_FLOAT_EQ(Relative().StartX(), 360.0f) << "the keys' finger goes down mid-screen";
    EXPECT_GT(touched, 0) << "the tutorial hears the keys as it hears a finger";
    EXPECT_GT(RealRoadLane(), 0.2f) << "the truck moved right";
}

// Release the key, or the finger at the same offset: the target and the knob's spring-back match.
TEST_F(KeyJoystick, ReleasingTheKeyReturnsTheOffsetAsAReleasedDragDoes) {
    ASSERT_TRUE(LoadWithCanvas());
    Launch(GearsMode::Gears2);
    world.RunFor(0.5f);
    // Records the offset for 30 frames after a release. It runs once after the key and once after
    // the finger, and the long run at the end keeps the first return from reaching into the second
    // drag.
    const auto releaseTrace = [&] {
        std::vector<float> trace;
        for (int i = 0; i < 30; ++i) {
            world.Step();
            trace.push_back(Relative().Offset().Value());
            EXPECT_NEAR(RoadLane(), std::max(RealRoadLane() + trace.back() / 150.0f, -1.0f), 1e-4f);
        }
        EXPECT_EQ(Child("Joystick2").GetComponent<CanvasGroup>()->Alpha(), 0.0f);
        world.RunFor(8.0f); // the offset is back at 0
        return trace;
    };
    Keyboard::KeyDown(Keyboard::Key::Left);
    // 15 frames reach -150 and the other 5 hold it there.
    world.Step(20);
    Keyboard::KeyUp(Keyboard::Key::Left);
    const std::vector<float> byKeys = releaseTrace();

    Input::PointerDown({360, 300});
    world.Step();
    // 150 pixels to the left is exactly the width and not beyond it, so the anchor stays and the
    // offset equals the key's.
    Input::PointerMove({210, 300});
    world.Step(19);
    Input::PointerUp({210, 300});
    const std::vector<float> byFinger = releaseTrace();

    // The frame that handles the release already takes the first step back: 0.5 * sqrt(150) * 150
    // * 0.02 is about 18, which leaves about -132.
    EXPECT_GT(byKeys.front(), -150.0f) << "the return has begun";
    // Offsets are compared and not lanes: the return depends on the offset alone, while the
    // truck's position may differ between the two runs.
    for (std::size_t i = 0; i < byKeys.size(); ++i) {
        EXPECT_FLOAT_EQ(byKeys[i], byFinger[i]) << "frame " << i << " after the release";
    }
    EXPECT_LT(byKeys.back(), 0.0f) << "the offset springs back gradually";
}

TEST_F(KeyJoystick, AFingerWinsOverHeldKeysAndTheKeysRampAgainWhenItLifts) {
    ASSERT_TRUE(LoadWithCanvas());
    Launch(GearsMode::Gears2);
    world.RunFor(0.5f);
    Keyboard::KeyDown(Keyboard::Key::Right);
    world.Step(15);
    ASSERT_FLOAT_EQ(Relative().Offset().Value(), 150.0f);

    // A finger goes down and drags left while Right stays held: only the finger steers.
    Input::PointerDown({300, 300});
    world.Step();
    Input::PointerMove({240, 300});
    world.Step(10);
    // The offset is just 240 - 300; the held key adds nothing to it over these ten frames.
    EXPECT_FLOAT_EQ(Relative().Offset().Value(), -60.0f);
    EXPECT_FLOAT_EQ(Relative().StartX(), 300.0f) << "the finger's own anchor";
    EXPECT_NEAR(RoadLane(), RealRoadLane() - 0.4f, 1e-4f);

    // It lifts: the held key presses again, from nothing.
    Input::PointerUp({240, 300});
    world.Step();
    // One frame's worth of ramp: neither the 150 reached before the touch nor the finger's -60 is
    // carried over.
    EXPECT_NEAR(Relative().Offset().Value(), 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Relative().StartX(), 360.0f);

    // Keys never take a finger's place: a key pressed during a drag is ignored until it lifts.
    Keyboard::KeyUp(Keyboard::Key::Right);
    world.Step();
    Input::PointerDown({400, 300});
    world.Step();
    Keyboard::KeyDown(Keyboard::Key::Left);
    world.Step(5);
    // The finger has not moved from its touch-down, so its offset is 0. Five frames of the key
    // would have shown -50.
    EXPECT_FLOAT_EQ(Relative().Offset().Value(), 0.0f);
}

TEST_F(KeyJoystick, WithoutAKeyboardOrATruckKeysSteerNothing) {
    ASSERT_TRUE(LoadWithCanvas());
    Keyboard::KeyDown(Keyboard::Key::D);
    world.Step(5);
    EXPECT_NEAR(Relative().Offset().Value(), 50.0f, 1e-3f) << "the knob moves; nothing to steer yet";
    Keyboard::KeyUp(Keyboard::Key::D);
    world.Step();

    Launch(GearsMode::Gears2);
    world.RunFor(0.5f);
    Keyboard::SetPresent(false);
    const float offset = Relative().Offset().Value();
    // Had this press been heard, five frames of ramp would have brought the offset to 50 and shown
    // the control.
    Keyboard::KeyDown(Keyboard::Key::D);
    world.Step(5);
    EXPECT_LT(Relative().Offset().Value(), offset) << "still springing back from before";
    EXPECT_EQ(Child("Joystick2").GetComponent<CanvasGroup>()->Alpha(), 0.0f);
}

TEST_F(KeyJoystick, TheAbsoluteJoystickMovesItsTargetByTheKeysFromWhereItWas) {
    ASSERT_TRUE(LoadWithCanvas());
    UseAbsolute();
    Launch(GearsMode::Brake);
    world.Step();
    Trucks().Controller()->SetPositionOnRoad(-0.5f);
    Keyboard::KeyDown(Keyboard::Key::Right);
    world.Step(3); // a fifth of the way: 0.2 of `_width` 400 is 80 px, 0.4 of the road lane
    EXPECT_NEAR(RoadLane(), -0.1f, 1e-4f);
    // The full ramp is worth all 400 pixels, a lane change of 2, so the sum is -0.5 + 2 = 1.5
    // before the clamp.
    world.Step(20);
    EXPECT_FLOAT_EQ(RoadLane(), 1.0f) << "clamped at the edge";
}

} // namespace

namespace {

using Pad = Platform::Gamepad;

class PadControls : public ::testing::Test {
protected:
    // The argument is the number of pads; with none connected a button press is ignored.
    void SetUp() override { Pad::SetConnected(1); }
    void TearDown() override { Pad::Reset(); }
};

// Up to 0.2 the stick gives 0, and the rest is stretched over the full range so that steering
// starts without a jump: (0.6 - 0.2) / 0.8 = 0.5. The D-pad is read through `SteerDirection`
// instead, where opposite sides cancel as on the keyboard.
TEST_F(PadControls, TheStickSteersPastItsDeadZoneAndTheDpadIsAPairOfKeys) {
    const std::vector<std::pair<float, float>> stick = {{0.0f, 0.0f},  {0.15f, 0.0f}, {0.2f, 0.0f},
                                                        {0.6f, 0.5f},  {1.0f, 1.0f},  {-0.6f, -0.5f},
                                                        {-1.0f, -1.0f}};
    for (const auto& [x, steer] : stick) {
        Pad::SetAxis(Pad::Axis::LeftX, x);
        EXPECT_NEAR(PlayerControls::SteerStick(), steer, 1e-5f) << "stick at " << x;
    }
    Pad::SetAxis(Pad::Axis::LeftX, 0.0f);
    Pad::ButtonDown(Pad::Button::DpadLeft);
    EXPECT_EQ(PlayerControls::SteerDirection(), -1.0f);
    Pad::ButtonDown(Pad::Button::DpadRight);
    EXPECT_EQ(PlayerControls::SteerDirection(), 0.0f);
}

TEST_F(PadControls, BOrEitherTriggerBrakes) {
    EXPECT_FALSE(PlayerControls::BrakeHeld());
    Pad::ButtonDown(Pad::Button::B);
    EXPECT_TRUE(PlayerControls::BrakeHeld());
    // Let go first, or it would hide what the triggers do.
    Pad::ButtonUp(Pad::Button::B);
    Pad::SetAxis(Pad::Axis::TriggerRight, 0.4f);
    EXPECT_FALSE(PlayerControls::BrakeHeld()) << "a trigger barely touched";
    // The right trigger is still at 0.4, so the left one brakes by itself. The threshold lies
    // somewhere between 0.4 and 0.8.
    Pad::SetAxis(Pad::Axis::TriggerLeft, 0.8f);
    EXPECT_TRUE(PlayerControls::BrakeHeld());
}

TEST_F(PadControls, PullingOutTheLastPadReleasesEverythingOnce) {
    Pad::ButtonDown(Pad::Button::B);
    Pad::SetAxis(Pad::Axis::LeftX, 1.0f);
    Pad::SetConnected(2);
    Pad::SetConnected(1);
    EXPECT_FALSE(Pad::WentAway()) << "another pad is still there";
    // Only the drop to 0 pads counts as going away. It also clears the held button and the axis,
    // so a pad pulled out mid-press does not go on steering or braking. The flag itself lasts
    // until `NewFrame`.
    Pad::SetConnected(0);
    EXPECT_TRUE(Pad::WentAway());
    EXPECT_FALSE(Pad::IsHeld(Pad::Button::B));
    EXPECT_EQ(Pad::Value(Pad::Axis::LeftX), 0.0f);
    Pad::NewFrame();
    EXPECT_FALSE(Pad::WentAway());
    Pad::ButtonDown(Pad::Button::A);
    EXPECT_FALSE(Pad::WentDown(Pad::Button::A)) << "no pad, no press";
}

} // namespace
