/*
 * Covers two views driven by steering state, and the static flags behind `Activated()`.
 * `SteeringAngleView` turns its object to the truck's steering angle, and
 * `ShowWhenJoystickActivated` switches another object on or off by which joysticks are enabled.
 * The views act as the world runs, so the tests step it before they look at the result.
 */
#include "game/steering/SteeringScene.h"
#include "truck/ShowWhenJoystickActivated.h"
#include "truck/SteeringAngleView.h"

namespace {

using namespace SteeringTesting;
using Quorvane::ShowWhenJoystickActivated;
using Quorvane::SteeringAngleView;

TEST_F(JoystickTest, TheSteeringAngleViewTurnsWithTheTrucksWheels) {
    ASSERT_TRUE(LoadWithCanvas());
    Child("Joystick2").SetActive(false); // it would hold the target where the truck is
    GameObject& wheel = GameObject::Create("Wheel");
    // A start angle that differs from both 0 and the truck's angle, so that leaving it alone and
    // replacing it can be told apart.
    wheel.GetTransform().SetLocalEulerAngles({0, 5, 0});
    {
        Platform::Engine::WakingSuspended suspended;
        wheel.AddComponent<SteeringAngleView>();
        container.InjectGameObject(wheel);
    }
    world.GetEngine().Wake(wheel);
    world.Step(2);
    EXPECT_NEAR(wheel.GetTransform().LocalEulerAngles().y, 5.0f, 1e-3f) << "no truck: left alone";

    TruckView& truck = Launch(GearsMode::Gears2);
    world.RunFor(0.5f);
    Trucks().Controller()->SetPositionOnRoad(-1.0f);
    world.Step(2);
    ASSERT_EQ(truck.SteeringAngle(), -20.0f);
    const Vector3 euler = wheel.GetTransform().LocalEulerAngles();
    // -20 reads back as 340 in the 0 to 360 range. The angle replaces the 5 degrees; added to them
    // it would give 345.
    EXPECT_NEAR(euler.y, 340.0f, 1e-3f) << "20 degrees to the left about the vertical";
    EXPECT_NEAR(euler.x, 0.0f, 1e-4f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-4f);
}

struct ShowCase {
    const char* name;
    bool joystick1, joystick2;   // what the view listens to
    bool absoluteOn, relativeOn; // which joysticks are enabled
    // Expected: `(joystick1 && absoluteOn) || (joystick2 && relativeOn)`. A joystick whose flag is
    // not set has no say.
    bool shown;
};

class ShowWhenActivated : public JoystickTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowWhenActivated, TheObjectIsActiveExactlyWhileAChosenJoystickIsEnabled) {
    const ShowCase& c = GetParam();
    ASSERT_TRUE(LoadWithCanvas());
    GameObject& hint = GameObject::Create("Hint");
    // Starts in the opposite state, so a view that does nothing fails every case.
    hint.SetActive(!c.shown);
    // The view sits on an object of its own, because the hint it switches is itself inactive part
    // of the time.
    ShowWhenJoystickActivated& view =
        GameObject::Create("HintSwitch").AddComponent<ShowWhenJoystickActivated>();
    view.SetObject(&hint);
    view.SetJoysticks(c.joystick1, c.joystick2);
    Child("Joystick2").SetActive(false);
    Child("Joystick").SetActive(c.absoluteOn);
    Child("Joystick2").SetActive(c.relativeOn);
    world.Step();
    EXPECT_EQ(hint.ActiveSelf(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShowWhenActivated,
                         ::testing::Values(ShowCase{"BothFlagsRelativeOn", true, true, false, true, true},
                                           ShowCase{"BothFlagsAbsoluteOn", true, true, true, false, true},
                                           ShowCase{"BothFlagsNoneOn", true, true, false, false, false},
                                           ShowCase{"AbsoluteFlagRelativeOn", true, false, false, true,
                                                    false},
                                           ShowCase{"RelativeFlagRelativeOn", false, true, false, true, true},
                                           ShowCase{"NoFlags", false, false, true, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(JoystickTest, DisablingTheJoystickComponentClearsItsSharedFlag) {
    ASSERT_TRUE(LoadWithCanvas());
    ASSERT_TRUE(Joystick2::Activated());
    Relative().SetEnabled(false);
    EXPECT_FALSE(Joystick2::Activated());
    Relative().SetEnabled(true);
    EXPECT_TRUE(Joystick2::Activated());
    // `canvas` must not be used after this, which also rules out `Child` and `Relative`. The flag
    // is static, so it has to be cleared on destruction or it would outlive the joystick.
    Platform::DestroyImmediate(*canvas);
    EXPECT_FALSE(Joystick2::Activated()) << "gone with its object";
}

} // namespace
