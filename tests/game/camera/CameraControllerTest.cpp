/*
 * Builds a camera rig in a simulated world, feeds it placements, speed, zoom and yaw inputs, and
 * checks the values it shows and the transforms and field of view that come out. SetData picks a
 * placement, the physics steps move the blend on, and the controller then poses the joint and the
 * camera. The settings object is shared between test and controller, so rereading it changes a
 * live rig. The current controller is static state, which SetUp clears before each rig is built.
 */
#include "camera/CameraController.h"

#include "camera/CameraComponents.h"
#include "camera/CameraService.h"
#include "camera/StressInducer.h"
#include "game/camera/CameraRig.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/di/Container.h"
#include "support/TestWorld.h"
#include "util/SmoothValue.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Platform::Vector2;
using Platform::Vector3;
using Quorvane::CameraController;
using Settings = Quorvane::Services::CameraService::Settings;
using CameraData = Settings::CameraData;
namespace Math = Platform::Math;

constexpr float Tolerance = 1e-3f;

// Placements far enough apart that every blended value shows where a blend stands.
constexpr const char* DesignerSettings = R"({
    "_offsets": {"_yaw": 0, "_pitch": 0, "_roll": 0, "_distancing": 0},
    "_main":  {"_yaw": 0, "_pitch": 65, "_distancing": -30, "_minDistancing": -15, "_offset": [0, 2, 4],
               "_ignoreSpeed": false, "_duration": 3, "_function": "Linear", "_ease": "EaseInOut"},
    "_start": {"_yaw": 20, "_pitch": 45, "_distancing": -20, "_minDistancing": -10, "_offset": [2, 0, 0],
               "_ignoreSpeed": false, "_duration": 1, "_function": "Linear", "_ease": "EaseInOut"},
    "_death": {"_yaw": -40, "_pitch": 85, "_distancing": -50, "_minDistancing": -25, "_offset": [0, 6, -8],
               "_ignoreSpeed": true, "_duration": 2, "_function": "Quadratic", "_ease": "EaseIn"},
    "_end":   {"_yaw": 90, "_pitch": 30, "_distancing": -10, "_minDistancing": -5, "_offset": [0, 0, 0],
               "_duration": 0.5, "_function": "Cubic", "_ease": "EaseOut"},
    "_dynamicYawOffset": 10, "_rotateSpeed": 3, "_fovAt0": 23, "_fovAt1": 45, "_bend": -0.3, "_bendH": -0.3
})";

// Between fills this by position, so the order of the fields here must match the order of its
// initialisers.
struct Shown {
    float yaw, pitch, distancing, minDistancing;
    Vector3 offset;
};

// Computes the expected blend independently of the controller. From Main to Start at share 0.5 the
// pitch goes from 65 to 55, the distancing from -30 to -25 and the offset from (0, 2, 4) to (1, 1,
// 2).
Shown Between(const CameraData& a, const CameraData& b, float share) {
    return {Math::LerpUnclamped(a.Yaw(), b.Yaw(), share), Math::LerpUnclamped(a.Pitch(), b.Pitch(), share),
            Math::LerpUnclamped(a.Distancing(), b.Distancing(), share),
            Math::LerpUnclamped(a.MinDistancing(), b.MinDistancing(), share),
            Math::LerpUnclamped(a.Offset(), b.Offset(), share)};
}

void ExpectShows(const CameraController::CameraValues& values, const Shown& expected) {
    EXPECT_NEAR(values.Yaw(), expected.yaw, Tolerance);
    EXPECT_NEAR(values.Pitch(), expected.pitch, Tolerance);
    EXPECT_NEAR(values.Distancing(), expected.distancing, Tolerance);
    EXPECT_NEAR(values.MinDistancing(), expected.minDistancing, Tolerance);
    EXPECT_NEAR(values.Offset().x, expected.offset.x, Tolerance);
    EXPECT_NEAR(values.Offset().y, expected.offset.y, Tolerance);
    EXPECT_NEAR(values.Offset().z, expected.offset.z, Tolerance);
}

// Blending a record with itself at share 0 gives the record back, so a resting placement goes
// through the same field checks as a blend.
void ExpectShows(const CameraController::CameraValues& values, const CameraData& data) {
    ExpectShows(values, Between(data, data, 0.0f));
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = Tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Members are destroyed in reverse order, so the settings outlive the container they are bound in,
// and the world outlives them all.
class CameraControllerTest : public ::testing::Test {
protected:
    Testing::TestWorld world; // 0.02 s frames: one physics step each
    Testing::LogCapture log;
    Settings settings;
    Platform::Container container;
    Testing::CameraRig rig;

    void SetUp() override {
        // The current controller is static and could still point at an earlier test's rig.
        CameraController::SetCurrent(nullptr);
        Testing::ReadCameraSettings(settings, DesignerSettings);
        // Must come before Build, which injects the controller from this container.
        container.BindInstance(settings);
        rig.Build(container);
    }

    CameraController& Controller() { return *rig.controller; }
    const CameraController::CameraValues& Values() { return rig.controller->Data(); }
};

TEST_F(CameraControllerTest, ANewRigIsCurrentAndShowsMainAtOnce) {
    EXPECT_EQ(CameraController::Current(), rig.controller);
    EXPECT_EQ(Controller().Camera(), rig.camera);
    ExpectShows(Values(), settings.Main());
    EXPECT_FALSE(Values().Transitioning());
    EXPECT_TRUE(log.Contains("data"));

    // The values are right as soon as the rig wakes, but the transforms are checked after a step,
    // since stepping is what poses them.
    world.Step();
    // Main: pitch 65 below the joint, 30 units behind it, zoom scale 1, truck at rest.
    EXPECT_NEAR(Math::Angle(rig.joint->LocalRotation(), Math::Euler(65.0f, 0.0f, 0.0f)), 0.0f, 0.01f);
    ExpectNear(rig.cameraObject->LocalPosition(), Vector3(0.0f, 0.0f, -30.0f));
    ExpectNear(rig.joint->LocalPosition(), Vector3(0.0f));
    EXPECT_NEAR(rig.camera->FieldOfView(), 23.0f, Tolerance);
}

TEST_F(CameraControllerTest, DefaultPlacementPutsTheCameraThirtyUnitsBehindTheJoint) {
    Settings defaults;
    Platform::Container other;
    other.BindInstance(defaults);
    Testing::CameraRig second;
    second.Build(other);
    world.Step();
    // The fixture's rig still exists; the rig that woke last has taken over as current.
    EXPECT_EQ(CameraController::Current(), second.controller);
    EXPECT_NEAR(Math::Distance(second.cameraObject->Position(), second.joint->Position()), 30.0f, Tolerance);
    // Behind and above: the joint's forward points down the pitch, the camera sits against it.
    const Vector3 fromJoint = second.cameraObject->Position() - second.joint->Position();
    // A forward that points down has a negative y, so multiplying by -30 lifts the camera above
    // the joint and sets it back along z.
    ExpectNear(fromJoint, second.joint->Forward() * -30.0f);
    EXPECT_GT(fromJoint.y, 0.0f);
    EXPECT_LT(fromJoint.z, 0.0f);
}

// The placement is a pointer to a getter that returns a reference, so each case hands the
// controller the settings' own record and not a copy.
struct BlendCase {
    const char* name;
    const CameraData& (Settings::*placement)() const;
    float elapsed;
    float share; // of the way from Main to the placement
};

// The share is the curve applied to elapsed time over the target's duration. Quadratic in: 1 s of
// 2 s is 0.5, squared 0.25. Cubic out: 0.24 s is twelve whole steps and 0.48 of the duration, so 1
// - 0.52^3 is about 0.859, which takes the yaw from 0 to about 77.3.
TEST_F(CameraControllerTest, ABlendRunsOverTheTargetsDurationAlongItsCurve) {
    const BlendCase cases[] = {
        {"linear, halfway after half of 1 s", &Settings::Start, 0.5f, 0.5f},
        {"quadratic in, a quarter after half of 2 s", &Settings::Death, 1.0f, 0.25f},
        {"quadratic in, all the way after 2 s", &Settings::Death, 2.0f, 1.0f},
        {"cubic out, 1 - 0.52^3 after 0.24 of 0.5 s", &Settings::End, 0.24f, 1.0f - 0.52f * 0.52f * 0.52f},
        {"cubic out, held after the end", &Settings::End, 1.0f, 1.0f},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        Controller().SetData(settings.Main(), true);
        // 200 steps are 4 s, longer than the 3 s that time a blend once Main has been forced.
        world.Step(200); // any earlier blend's timer runs out
        ASSERT_FALSE(Values().Transitioning());
        // The outer parentheses are needed because a call binds tighter than the member pointer
        // operator.
        const CameraData& target = (settings.*c.placement)();
        Controller().SetData(target, false);
        EXPECT_TRUE(Values().Transitioning());
        ExpectShows(Values(), settings.Main()); // nothing moves before the next step
        world.RunFor(c.elapsed);
        ExpectShows(Values(), Between(settings.Main(), target, c.share));
    }

    // Back from Start into Main: linear over Main's 3 s.
    Controller().SetData(settings.Start(), true);
    // The forced Start is the origin of this blend; halfway, the yaw is 10 and the pitch 55.
    Controller().SetData(settings.Main(), false);
    world.RunFor(1.5f);
    ExpectShows(Values(), Between(settings.Start(), settings.Main(), 0.5f));
    EXPECT_TRUE(Values().Transitioning());
    world.RunFor(1.5f);
    ExpectShows(Values(), settings.Main());
    world.Step(); // the sum of float steps may fall just short of 3 s
    EXPECT_FALSE(Values().Transitioning());
    // Placements are compared by address. A finished blend makes its target the new starting
    // record.
    EXPECT_EQ(Values().InitialData(), &settings.Main());
}

TEST_F(CameraControllerTest, ForcingMainDuringABlendShowsMainAndKeepsShowingIt) {
    Controller().SetData(settings.Death(), false);
    world.RunFor(1.0f);
    ASSERT_TRUE(Values().Transitioning());
    Controller().SetData(settings.Main(), true);
    ExpectShows(Values(), settings.Main());
    world.RunFor(1.5f);
    ExpectShows(Values(), settings.Main());
    // The blend runs on between two Mains, timed by Main's 3 s rather than Death's 2 s.
    EXPECT_TRUE(Values().Transitioning());
    // Forcing does not reset the timer: 1 s under Death plus 1.5 s is 2.5 s, past Death's 2 s but
    // short of Main's 3 s. This half second brings it to 3 s, and the extra step covers float
    // rounding.
    world.RunFor(0.5f);
    world.Step();
    ExpectShows(Values(), settings.Main());
    EXPECT_FALSE(Values().Transitioning());
    EXPECT_FALSE(Values().IgnoreSpeed()); // Main's, at once
}

TEST_F(CameraControllerTest, SettingTheSamePlacementTwiceStartsOneBlend) {
    Controller().SetData(settings.Death(), false);
    world.RunFor(1.0f);
    Controller().SetData(settings.Death(), false);
    EXPECT_NEAR(Values().Time(), 1.0f, Tolerance); // not restarted
    // A restarted blend would stand at a quarter here, as 1 s is half of Death's quadratic 2 s; a
    // blend left running is complete.
    world.RunFor(1.0f);
    ExpectShows(Values(), settings.Death());
    world.Step(); // the sum of float steps may fall just short of 2 s
    EXPECT_FALSE(Values().Transitioning());
}

TEST_F(CameraControllerTest, InterruptingABlendStartsFromTheLastPlacementReached) {
    Controller().SetData(settings.Start(), true);
    Controller().SetData(settings.Main(), false);
    world.RunFor(1.0f); // a third of the way to Main
    Controller().SetData(settings.Death(), false);
    // The half-finished move to Main is dropped and Start stays the origin. The yaw was about 13.3
    // when interrupted, yet the new blend counts from Start's 20: a quarter of the way to -40
    // gives 5.
    EXPECT_EQ(Values().InitialData(), &settings.Start());
    world.RunFor(1.0f); // half of Death's 2 s, quadratic in
    ExpectShows(Values(), Between(settings.Start(), settings.Death(), 0.25f));
}

TEST_F(CameraControllerTest, AnEditedCloneIsADifferentPlacement) {
    CameraData edited = settings.Main().Clone();
    edited.SetOffset(Vector3(1.0f, 1.0f, 1.0f));
    edited.SetDuration(1.0f);
    EXPECT_EQ(settings.Main().Offset(), Vector3(0.0f, 2.0f, 4.0f));
    EXPECT_EQ(settings.Main().Duration(), 3.0f);
    EXPECT_EQ(edited.Pitch(), settings.Main().Pitch());
    // The pitch still equals Main's, but the clone has its own address and so counts as a new
    // target. The controller holds on to the record it is given, so the clone must live as long as
    // the blend runs.
    Controller().SetData(edited, false);
    EXPECT_TRUE(Values().Transitioning()); // not the record on show
    world.RunFor(1.0f);
    ExpectShows(Values(), edited);
}

TEST_F(CameraControllerTest, BlendsStopWhileThePhysicsIsPaused) {
    Controller().SetData(settings.Start(), false);
    world.RunFor(0.5f);
    const float yaw = Values().Yaw();
    Platform::Time::SetTimeScale(0.0f);
    // Frames still pass, but at time scale 0 there are no physics steps to advance the blend. The
    // two half seconds around the pause add up to Start's 1 s.
    world.RunFor(2.0f);
    EXPECT_EQ(Values().Yaw(), yaw);
    Platform::Time::SetTimeScale(1.0f);
    world.RunFor(0.5f);
    ExpectShows(Values(), settings.Start());
}

TEST_F(CameraControllerTest, ThePivotOffsetGrowsWithTheSpeedInputUnlessIgnored) {
    world.Step();
    ExpectNear(rig.joint->LocalPosition(), Vector3(0.0f)); // truck at rest
    Controller().SetOffset(1.0f);
    // The input is smoothed, so the offset needs time to settle near its full value.
    world.RunFor(20.0f);
    ExpectNear(rig.joint->LocalPosition(), settings.Main().Offset(), 0.01f); // full speed, once smoothed

    // Death ignores the speed: its offset applies in full whatever the input.
    Controller().SetOffset(0.0f);
    Controller().SetData(settings.Death(), true);
    world.RunFor(20.0f);
    ExpectNear(rig.joint->LocalPosition(), settings.Death().Offset());
}

TEST_F(CameraControllerTest, TheFieldOfViewFollowsTheSmoothedSpeedInput) {
    // The input smooths at the settings' RotateSpeed, one physics step at a time.
    Quorvane::SmoothValue expected(0.0f, 0.0f);
    expected.SetTarget(1.0f);
    // This smoother mirrors the controller's own: same start, target, speed and step length. Field
    // of view is then 23 + (45 - 23) times its value.
    expected.SetSpeed(settings.RotateSpeed());
    Controller().SetFovMult(1.0f);
    for (int i = 0; i < 100; ++i) {
        world.Step();
        expected.Update(0.02f);
        ASSERT_NEAR(rig.camera->FieldOfView(), 23.0f + 22.0f * expected.Value(), 1e-3f) << "step " << i;
    }
    world.RunFor(30.0f);
    EXPECT_NEAR(rig.camera->FieldOfView(), 45.0f, 0.05f);
}

TEST_F(CameraControllerTest, TheDesignerCurveShapesTheFieldOfView) {
    Testing::ReadCameraSettings(settings, R"({"_fovAt0": 20, "_fovAt1": 60,
        "_fov": {"_mode": "Curve", "_keys": [{"_time": 0, "_value": 0}, {"_time": 1, "_value": 0.5}]}})");
    Controller().SetFovMult(1.0f);
    // The curve ends at 0.5 for full input, so the angle settles at 20 + 40 x 0.5 = 40.
    world.RunFor(60.0f);
    EXPECT_NEAR(rig.camera->FieldOfView(), 40.0f, 0.05f);

    Testing::ReadCameraSettings(
        settings, R"({"_fovAt0": 20, "_fovAt1": 60, "_fov": {"_mode": "Constant", "_constant": 0.25}})");
    // One step is enough because a constant curve does not depend on the smoothed input: 20 + 40 x
    // 0.25 = 30.
    world.Step();
    EXPECT_NEAR(rig.camera->FieldOfView(), 30.0f, Tolerance);
}

TEST_F(CameraControllerTest, SettingsOffsetsAndZoomShapeTheJointAndTheCamera) {
    Testing::ReadCameraSettings(settings, R"({
        "_offsets": {"_yaw": 10, "_pitch": -5, "_roll": 3, "_distancing": -2},
        "_main": {"_yaw": 15, "_pitch": 60, "_distancing": -30, "_minDistancing": -10},
        "_dynamicYawOffset": 10})");
    Controller().SetData(settings.Main(), true);
    Controller().SetZoomScale(0.0f);
    Controller().SetYawOffset(5.0f);
    world.RunFor(60.0f);
    const float zoom = 0.0f; // once smoothed
    const float yawOffset = 5.0f;
    // The getter reports the smoothed offset as a fraction of the dynamic yaw scale, here 5 / 10 =
    // 0.5, while the joint below turns by the full 5 degrees.
    EXPECT_NEAR(Controller().YawOffset(), yawOffset / 10.0f, 0.01f);
    EXPECT_NEAR(
        Math::Angle(rig.joint->LocalRotation(), Math::Euler(60.0f - 5.0f, 15.0f + yawOffset + 10.0f, 0.0f)),
        0.0f, 0.1f);
    // Zoom runs from the minimum distancing at 0 to the full distancing at 1, and the settings'
    // offset is added afterwards: -10 + 0 - 2 = -12.
    ExpectNear(rig.cameraObject->LocalPosition(), Vector3(0.0f, 0.0f, -10.0f + (-20.0f) * zoom - 2.0f),
               0.05f);
    // Roll goes to the camera object, which is why the joint's expected rotation above has none.
    EXPECT_NEAR(Math::Angle(rig.cameraObject->LocalRotation(), Math::Euler(0.0f, 0.0f, 3.0f)), 0.0f, 0.01f);
}

// The scale is the divisor in YawOffset, so zero needs a result of its own: exactly 0, not an
// infinity.
TEST_F(CameraControllerTest, YawOffsetIsZeroWithoutADynamicYawScale) {
    Testing::ReadCameraSettings(settings, R"({"_dynamicYawOffset": 0})");
    Controller().SetYawOffset(5.0f);
    world.RunFor(5.0f);
    EXPECT_EQ(Controller().YawOffset(), 0.0f);
}

TEST_F(CameraControllerTest, GroundAxesFollowTheJoint) {
    world.Step();
    rig.root->GetTransform().SetRotation(Math::Euler(0.0f, 90.0f, 0.0f));
    const Vector2 z = Controller().ZAxis();
    const Vector2 x = Controller().XAxis();
    // The axes hold world x and z. A quarter turn points forward along +x and right along -z. The
    // joint is pitched 65 degrees, so its bare horizontal forward would be about 0.42 long; the
    // result has length 1.
    EXPECT_NEAR(z.x, 1.0f, Tolerance);
    EXPECT_NEAR(z.y, 0.0f, Tolerance);
    EXPECT_NEAR(x.x, 0.0f, Tolerance);
    EXPECT_NEAR(x.y, -1.0f, Tolerance);
}

TEST_F(CameraControllerTest, FindControllerPicksTheActiveScenesRig) {
    CameraController::SetCurrent(nullptr);
    Platform::GameObject::Create("Before");
    // The search has to pass over a root object that carries no controller.
    CameraController::FindController();
    EXPECT_EQ(CameraController::Current(), rig.controller);

    // Below a root object counts too.
    Platform::GameObject& holder = Platform::GameObject::Create("Holder");
    rig.root->GetTransform().SetParent(&holder.GetTransform());
    CameraController::SetCurrent(nullptr);
    CameraController::FindController();
    EXPECT_EQ(CameraController::Current(), rig.controller);

    // Destroying the holder takes the rig below it along and clears the current pointer. The
    // fixture's rig pointers must not be followed after this.
    Platform::Engine::Current().DestroyImmediate(holder);
    EXPECT_EQ(CameraController::Current(), nullptr);
    CameraController::FindController();
    EXPECT_EQ(CameraController::Current(), nullptr);
}

TEST_F(CameraControllerTest, ARigWithoutSettingsSaysSoAndStaysPut) {
    Testing::CameraRig bare;
    bare.root = &Platform::GameObject::Create("Bare");
    // Adding the component while inactive delays its waking until SetActive(true). Nothing is
    // injected and no joint is set, unlike in CameraRig::Build.
    bare.root->SetActive(false);
    bare.controller = &bare.root->AddComponent<CameraController>();
    bare.root->SetActive(true);
    // The log also covers the fixture's own rig, so exactly one error means that the injected rig
    // reported none.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Bare"));
    world.Step(3);
    EXPECT_EQ(bare.controller->Camera(), nullptr);
    EXPECT_EQ(bare.controller->YawOffset(), 0.0f);
}

TEST(CameraComponentsTest, SceneFilesKnowTheCameraTypes) {
    Platform::ComponentRegistry registry;
    Quorvane::RegisterCameraComponents(registry);
    EXPECT_EQ(registry.Size(), 3u);
    for (const char* name : {"CameraService", "CameraController", "StressInducer"}) {
        const Platform::ComponentRegistry::Entry* entry = registry.Find(name);
        // Stops the test here, because the lookups below dereference the entries without checking.
        ASSERT_NE(entry, nullptr) << name;
    }
    EXPECT_EQ(*registry.Find("CameraController")->type, typeid(CameraController));
    EXPECT_EQ(*registry.Find("CameraService")->type, typeid(Quorvane::Services::CameraService));
    EXPECT_EQ(*registry.Find("StressInducer")->type, typeid(StressInducer));
}

} // namespace
