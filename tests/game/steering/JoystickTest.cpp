/*
 * Plays pointer events into the shipped canvas and checks what its two steering controls make of
 * them. A scenario loads the canvas, usually puts a truck on the road, feeds touches through
 * `Input` and steps the world so that they take effect. The outcome is mostly read as the truck's
 * target lane, -1 at the left road edge and 1 at the right. `Joystick` adds the finger's travel to
 * the target it started from, while `Joystick2` holds the target beside the truck's real lane, in
 * proportion to the finger's offset from an anchor.
 */
#include "game/steering/SteeringScene.h"

#include <cmath>

namespace {

using namespace SteeringTesting;

// --- the shipped canvas ----------------------------------------------------------------------

TEST_F(JoystickTest, TheMainSceneShowsTheRelativeJoystickOverTheWholeScreen) {
    ASSERT_TRUE(LoadWithCanvas());
    world.Step();
    EXPECT_TRUE(Joystick2::Activated());
    EXPECT_FALSE(Joystick::Activated());
    // Anywhere on the screen starts a drag.
    for (const Vector2 point : {Vector2(5, 5), Vector2(360, 640), Vector2(715, 1275)}) {
        // Pointers are compared, so the hit has to be the joystick's root object and not one of
        // its children. It is hit although its alpha is 0 at this point.
        EXPECT_EQ(Platform::UiInput::Raycast(point), &Child("Joystick2")) << point.x << ", " << point.y;
    }
    EXPECT_EQ(Relative().Width(), 150.0f);
    EXPECT_EQ(Relative().ReturnSpeed(), 0.5f);
    EXPECT_EQ(Relative().Sensitivity(), 1.0f);
    EXPECT_EQ(Child("Joystick2").GetComponent<CanvasGroup>()->Alpha(), 0.0f) << "hidden until touched";

    UseAbsolute();
    world.Step();
    EXPECT_TRUE(Joystick::Activated());
    EXPECT_FALSE(Joystick2::Activated());
    EXPECT_EQ(Platform::UiInput::Raycast({360, 640}), &Child("Joystick"));
}

// --- Joystick: absolute ------------------------------------------------------------------------

struct AbsoluteCase {
    const char* name;
    float startLane;
    float dragX; // pixels right of the touch-down
    // Expected target: `startLane + dragX / 200`, clamped to -1..1. From 0.5 a drag of -150 gives
    // 0.5 - 0.75 = -0.25.
    float lane;
};

// `WithParamInterface` and not `TestWithParam`, because `JoystickTest` already brings in the
// `testing::Test` base.
class AbsoluteDrag : public JoystickTest, public ::testing::WithParamInterface<AbsoluteCase> {};

// `_width` is 400: 200 pixels sweep from the centre to an edge.
TEST_P(AbsoluteDrag, TheFingersTravelMovesTheTargetFromWhereItWas) {
    const AbsoluteCase& c = GetParam();
    ASSERT_TRUE(LoadWithCanvas());
    UseAbsolute();
    ASSERT_EQ(Absolute().Width(), 400.0f);
    Launch(GearsMode::Brake);
    world.Step();
    // Needs the launched truck, since `Controller()` is null without one, and comes before the
    // touch so that the drag starts from this lane.
    Trucks().Controller()->SetPositionOnRoad(c.startLane);

    Input::PointerDown({300, 400});
    world.Step();
    EXPECT_FLOAT_EQ(RoadLane(), c.startLane) << "the touch-down alone moves nothing";
    // Two moves show that travel is measured from the touch-down and not summed per event. In
    // `QuarterRight` they stand at 50 and 100 pixels, so the target goes to 0.25 and then 0.5;
    // summing them would give 0.75.
    Input::PointerMove({300 + c.dragX * 0.5f, 420});
    world.Step();
    Input::PointerMove({300 + c.dragX, 380}); // height does not matter
    world.Step();
    EXPECT_FLOAT_EQ(RoadLane(), c.lane);
}

// `FurtherStaysAtTheEdge` computes 300 / 200 = 1.5 and `PastTheOtherEdge` 0.5 - 2 = -1.5, so both
// rest on the clamp. The names end up in the test names and must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, AbsoluteDrag,
                         ::testing::Values(AbsoluteCase{"QuarterRight", 0, 100, 0.5f},
                                           AbsoluteCase{"HalfWidthReachesTheEdge", 0, 200, 1},
                                           AbsoluteCase{"FurtherStaysAtTheEdge", 0, 300, 1},
                                           AbsoluteCase{"Left", 0, -200, -1},
                                           AbsoluteCase{"FromTheRightBack", 0.5f, -150, -0.25f},
                                           AbsoluteCase{"FromTheLeftToTheCentre", -0.5f, 100, 0},
                                           AbsoluteCase{"PastTheOtherEdge", 0.5f, -400, -1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(JoystickTest, AbsoluteJoystickShowsWhileTouchedAndItsKnobFollowsTheTarget) {
    ASSERT_TRUE(LoadWithCanvas());
    UseAbsolute();
    RectTransform& body = *Child("Joystick/Body").GetComponent<RectTransform>();
    RectTransform& stick = *Child("Joystick/Body/Stick").GetComponent<RectTransform>();
    CanvasGroup& group = *Child("Joystick").GetComponent<CanvasGroup>();
    int touched = 0;
    Platform::Subscription subscription = Absolute().Touched.Subscribe([&] { ++touched; });

    // No truck yet: a drag is heard but steers nothing, and the knob is left alone.
    body.SetSizeDelta({10, 40});
    Input::PointerDown({300, 400});
    Input::PointerMove({350, 400});
    world.Step();
    // Both events arrive in the same step and still raise `Touched` once each.
    EXPECT_EQ(touched, 2) << "the touch-down counts as a drag";
    EXPECT_EQ(body.SizeDelta(), Vector2(10, 40));
    Input::PointerUp({350, 400});
    world.Step();

    Launch(GearsMode::Brake);
    world.Step();
    Input::PointerDown({300, 400});
    world.Step();
    EXPECT_EQ(group.Alpha(), 1.0f);
    Input::PointerMove({400, 400});
    world.Step();
    EXPECT_EQ(touched, 4);
    ASSERT_FLOAT_EQ(RoadLane(), 0.5f);
    EXPECT_EQ(body.Size(), Vector2(400 + 80, 40)) << "the track is the travel plus the knob";
    // The lane is mapped from -1..1 onto the 400 pixels of travel: (0.5 + 1) / 2 * 400 = 300.
    EXPECT_EQ(stick.AnchoredPosition(), Vector2(300, 0)) << "three quarters along the travel";
    Input::PointerUp({400, 400});
    world.Step();
    EXPECT_EQ(group.Alpha(), 0.0f);
    EXPECT_EQ(touched, 4) << "the release is no drag";
}

struct ReleaseCase {
    const char* name;
    float truckX; // on a road 8 m wide
    // Expected target after the release: `truckX / 4`, as 4 m is half the road, clamped to -1..1.
    float lane;
};

class AbsoluteRelease : public JoystickTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(AbsoluteRelease, ReleasingLeavesTheTargetWhereTheTruckReallyIs) {
    const ReleaseCase& c = GetParam();
    ASSERT_TRUE(LoadWithCanvas());
    UseAbsolute();
    Trucks().Spawn(Vector3(c.truckX, 0, 100));
    world.RunFor(1.0f); // settle on the wheels
    // Pulls the target to the right edge, so that in `Centre` and `LeftHalf` the release has
    // something to undo. 200 pixels reach 1 only from a target of 0 or more, so the drag does not
    // start from the truck's own lane, -0.5 in `LeftHalf`.
    Input::PointerDown({300, 400});
    Input::PointerMove({500, 400});
    world.Step();
    ASSERT_FLOAT_EQ(RoadLane(), 1.0f);
    Input::PointerUp({500, 400});
    world.Step();
    EXPECT_NEAR(RoadLane(), c.lane, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AbsoluteRelease,
                         ::testing::Values(ReleaseCase{"Centre", 0, 0}, ReleaseCase{"LeftHalf", -2, -0.5f},
                                           // Off the road edge: its real lane is 1.5, clamped.
                                           ReleaseCase{"BeyondTheRightEdge", 6, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- Joystick2: relative -----------------------------------------------------------------------

TEST_F(JoystickTest, AFingerHeldAsideKeepsTheTargetBesideTheTruckUntilTheEdge) {
    ASSERT_TRUE(LoadWithCanvas());
    Launch(GearsMode::Gears2);
    world.RunFor(0.5f);
    // Half the width to the right: half a road half-width, a quarter of the road.
    Input::PointerDown({360, 300});
    Input::PointerMove({435, 300});
    world.Step();
    EXPECT_EQ(Relative().Offset().Value(), 75.0f);
    EXPECT_NEAR(RoadLane(), RealRoadLane() + 0.5f, 1e-4f);

    float lastX = Trucks().TruckPosition().x;
    // The target is worked out anew from the real lane, so it moves on as the truck chases it. The
    // relation is checked only below 1, because the clamp cuts the sum: 0.7 + 0.5 gives 1, not
    // 1.2.
    for (int i = 0; i < 10; ++i) {
        world.RunFor(0.2f);
        if (RoadLane() < 1.0f) {
            EXPECT_NEAR(RoadLane(), RealRoadLane() + 0.5f, 1e-4f) << "at " << i;
        }
        EXPECT_GT(Trucks().TruckPosition().x, lastX) << "keeps moving right, at " << i;
        lastX = Trucks().TruckPosition().x;
    }
    world.RunFor(2.0f);
    EXPECT_EQ(RoadLane(), 1.0f) << "the target reaches the clamp";
    EXPECT_GT(RealRoadLane(), 0.5f);

    // A centred finger holds the truck where it is.
    Input::PointerMove({360, 300});
    world.Step();
    // The 75 pixels never passed the width of 150, so the anchor is still at 360 and a finger back
    // at that x has an offset of 0.
    EXPECT_NEAR(RoadLane(), RealRoadLane(), 1e-4f);
}

struct LimitCase {
    const char* name;
    float sensitivity;
    float dragTo; // from a touch-down at x = 300, `_width` 150
    // Expected offset: `dragTo - 300` while that is within `_width` either way, otherwise `_width
    // * sensitivity` with the drag's sign. Sensitivity sets the size of the limited offset, not
    // the point where limiting starts.
    float offset;
    // Expected anchor, `dragTo - offset`: 500 - 150 = 350, or 500 - 75 = 425 at half sensitivity.
    float startX;
};

class RelativeLimit : public JoystickTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(RelativeLimit, AnOffsetBeyondTheWidthIsLimitedAndTheAnchorFollows) {
    const LimitCase& c = GetParam();
    ASSERT_TRUE(LoadWithCanvas());
    Relative().SetSensitivity(c.sensitivity);
    Input::PointerDown({300, 300});
    Input::PointerMove({c.dragTo, 300});
    world.Step();
    EXPECT_FLOAT_EQ(Relative().Offset().Value(), c.offset);
    EXPECT_FLOAT_EQ(Relative().Offset().Target(), c.offset) << "forced, not smoothed";
    EXPECT_FLOAT_EQ(Relative().StartX(), c.startX);
    // The track sits at the anchor; the knob shows the offset from it.
    EXPECT_EQ(Child("Joystick2/Body").GetComponent<RectTransform>()->AnchoredPosition().x, c.startX);
    EXPECT_EQ(Child("Joystick2/Body/Stick").GetComponent<RectTransform>()->AnchoredPosition(),
              Vector2(c.offset, 0));
    EXPECT_EQ(Child("Joystick2/Body").GetComponent<RectTransform>()->Size().x, 150.0f + 80.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RelativeLimit,
                         ::testing::Values(LimitCase{"Within", 1, 420, 120, 300},
                                           LimitCase{"AtTheWidth", 1, 450, 150, 300},
                                           LimitCase{"BeyondRight", 1, 500, 150, 350},
                                           LimitCase{"BeyondLeft", 1, 100, -150, 250},
                                           // Snaps back to half the width; the anchor jumps the rest.
                                           LimitCase{"HalfSensitivity", 0.5f, 500, 75, 425},
                                           LimitCase{"HalfSensitivityWithin", 0.5f, 420, 120, 300}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(JoystickTest, AfterReleaseTheOffsetSpringsBackAndTheAnchorStays) {
    ASSERT_TRUE(LoadWithCanvas());
    Launch(GearsMode::Gears2);
    world.RunFor(0.5f);
    CanvasGroup& group = *Child("Joystick2").GetComponent<CanvasGroup>();
    int touched = 0;
    Platform::Subscription subscription = Relative().Touched.Subscribe([&] { ++touched; });
    Input::PointerDown({300, 300});
    world.Step();
    EXPECT_EQ(group.Alpha(), 1.0f);
    Input::PointerMove({375, 300});
    world.Step();
    Input::PointerUp({375, 300});
    world.Step();
    EXPECT_EQ(touched, 2);
    EXPECT_EQ(group.Alpha(), 0.0f);
    // The release only changes the target of the smoothed offset; the value then closes the gap
    // frame by frame. The first frame takes about 6.5 pixels off the 75.
    EXPECT_EQ(Relative().Offset().Target(), 0.0f);
    // One frame of the square-root law at the return speed 0.5: 0.5 * sqrt(75) * 75 * 0.02.
    EXPECT_NEAR(Relative().Offset().Value(), 75.0f - 0.5f * std::sqrt(75.0f) * 75.0f * 0.02f, 1e-3f)
        << "gradually, not at once";

    // The steps shrink with the offset, so the value keeps falling through all six seconds, as the
    // strict comparison needs. By the same law about 0.4 pixels are left at the end.
    float last = Relative().Offset().Value();
    for (int i = 0; i < 6; ++i) {
        world.RunFor(1.0f);
        EXPECT_LT(Relative().Offset().Value(), last);
        // Letting go does not drop the steering at once: the target still stands beside the real
        // lane by whatever offset is left.
        EXPECT_NEAR(RoadLane(),
                    Platform::Math::Clamp(Relative().Offset().Value() / 150.0f + RealRoadLane(), -1.0f, 1.0f),
                    1e-4f);
        last = Relative().Offset().Value();
    }
    EXPECT_LT(last, 1.0f);
    EXPECT_EQ(Relative().StartX(), 300.0f) << "the anchor stays for the next touch";
}

TEST_F(JoystickTest, WithoutATruckTheRelativeJoystickSteersNothingButStillShowsTheFinger) {
    ASSERT_TRUE(LoadWithCanvas());
    Input::PointerDown({300, 300});
    Input::PointerMove({350, 300});
    world.Step();
    EXPECT_EQ(Relative().Offset().Value(), 50.0f);
    // The knob is placed from the offset alone, so unlike the absolute joystick's it moves without
    // a truck.
    EXPECT_EQ(Child("Joystick2/Body/Stick").GetComponent<RectTransform>()->AnchoredPosition(),
              Vector2(50, 0));
    Input::PointerUp({350, 300});
    world.Step();
    EXPECT_EQ(Trucks().Controller(), nullptr);
}

} // namespace
