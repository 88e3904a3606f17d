/*
 * Checks the drift feature from its plain on/off state up to the marks and ticks it causes. The
 * fixture builds a truck, a drift controller and a skid mark around one shared DriftService: the
 * controller turns the truck's speed and angle into the drifting flag, and the view draws from
 * that flag. Tests that measure the controller steer it through the truck's body and the settings,
 * while the skid mark tests disable it and set the flag themselves. Set-up order matters: bindings
 * come first, then private fields, injection and finally waking.
 */
#include "core/UserDataService.h"
#include "game/truck/TruckScene.h"
#include "platform/render/LineRenderer.h"
#include "platform/sdk/CameraShake.h"
#include "platform/sdk/HapticSource.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/IHaptics.h"
#include "support/FieldSetter.h"
#include "truck/DriftController.h"
#include "truck/DriftService.h"
#include "truck/DriftView.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {
using namespace TruckTesting;
using Quorvane::DriftController;
using Quorvane::DriftView;
using Quorvane::Services::DriftService;

// Stands in for the device: presets and clips go into one counter, so a test need not know which
// of the two a tick uses. It reports itself enabled even when the player's setting is off, so
// silence must come from the code under test.
class CountingHaptics final : public Platform::IHaptics {
public:
    void PlayPreset(Platform::HapticPreset) override { ++played; }
    void PlayClip(const Platform::HapticPlayback&) override { ++played; }
    void SetEnabled(bool) override {}
    bool Enabled() const override { return true; }
    int played = 0;
};

TEST(DriftServiceTest, EventsComeBeforeTheNewValueAndOnlyOnAChange) {
    DriftService drift;
    std::vector<bool> seen;
    int ended = 0;
    // The handler reads the service while the event is being raised, so the recorded false proves
    // that the event precedes the new value.
    auto started = drift.DriftStarted.Subscribe([&] { seen.push_back(drift.IsDrifting()); });
    auto endedSub = drift.DriftEnded.Subscribe([&] { ++ended; });
    // A new service is not drifting, so this call changes nothing. If it raised DriftEnded, the
    // count checked at the end would be 2 instead of 1.
    drift.SetDrifting(false);
    drift.SetDrifting(true);
    drift.SetDrifting(true);
    EXPECT_EQ(seen, std::vector<bool>{false}) << "raised once, while IsDrifting is still the old value";
    EXPECT_TRUE(drift.IsDrifting());
    drift.SetDrifting(false);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(drift.IsDrifting());
}

// The test road's truck, held in the air without gravity (its velocity stays exactly as set) or
// put on the road, with a drift controller and a skid mark under its rear left wheel.
class DriftTest : public TruckTest {
protected:
    Testing::LogCapture log;
    CountingHaptics haptics;
    Quorvane::Services::UserDataService userData;
    DriftService drift;
    TruckView* truck = nullptr;
    DriftController* controller = nullptr;
    DriftView* view = nullptr;
    Platform::CameraShake* shake = nullptr;
    GameObject* skidTemplate = nullptr;

    void SetUp() override {
        TruckTest::SetUp();
        Platform::Haptics::SetBackend(&haptics);
        registry.Register<Platform::LineRenderer>("LineRenderer");
        container.BindInstance(drift);
        container.BindInstance(userData);
        // Gives injected code a way to copy a LineRenderer template under a parent. It has to be
        // bound before the skid mark is injected further down.
        container.BindTemplateFactory<Platform::LineRenderer>(
            [](const GameObject& original, Platform::Transform* parent) -> GameObject& {
                return Platform::Instantiate(original, parent);
            });
        ASSERT_TRUE(Load());
        // Neutral gives no drive force, so the gears do not disturb the velocities that the tests
        // set by hand.
        truck = &Launch(GearsMode::Neutral);
        // Off the road's layer, so that the marks' rays find the road and not the truck.
        SetLayer(truck->GetTransform(), 2);
        shake = &GameObject::Create("Camera").AddComponent<Platform::CameraShake>();
        // Without decay the trauma is a plain sum of the stresses added, which lets a test compare
        // it with the number of ticks.
        shake->SetDecay(0.0f);

        skidTemplate = &GameObject::Create("SkidMark");
        // Switched off before the component is added, so the template itself stays asleep and
        // serves as a source for copies.
        skidTemplate->SetActive(false);
        skidTemplate->AddComponent<Platform::LineRenderer>();

        // Built switched off, so that they wake injected.
        GameObject& drifter = GameObject::Create("Drift");
        drifter.SetActive(false);
        auto& source = drifter.AddComponent<Platform::HapticSource>();
        source.SetFallbackPreset(Platform::HapticPreset::LightImpact);
        controller = &drifter.AddComponent<DriftController>();
        GameObject& rearLeft = truck->GetTransform().Find("WheelRL")->GetGameObject();
        // The fields are filled by name while the object is still off, because the components must
        // find them set when they wake.
        EXPECT_TRUE(Testing::SetField(*controller, "_hapticSource", &drifter));
        EXPECT_TRUE(
            Testing::SetField(*controller, "_wheelColliders", Testing::FieldSetter::Objects{&rearLeft}));
        GameObject& skid = GameObject::Create("Skid");
        skid.SetActive(false);
        skid.GetTransform().SetParent(&rearLeft.GetTransform(), false);
        view = &skid.AddComponent<DriftView>();
        EXPECT_TRUE(Testing::SetField(*view, "_lineTemplate", skidTemplate));
        EXPECT_TRUE(Testing::SetField(*view, "_wheelCollider", &rearLeft));
        EXPECT_TRUE(Testing::SetField(*view, "_groundMask", 1)); // the test road is on Default
        container.InjectGameObject(drifter);
        container.InjectGameObject(skid);
        // Waking is the last step: by now both objects have their fields and their injected
        // services.
        drifter.SetActive(true);
        skid.SetActive(true);
    }

    // Goes down the whole hierarchy, since a layer belongs to one object and the wheels are
    // children of the truck.
    static void SetLayer(Platform::Transform& transform, int layer) {
        transform.GetGameObject().SetLayer(layer);
        for (Platform::Transform* child : transform.Children()) {
            SetLayer(*child, layer);
        }
    }

    Platform::Rigidbody& Body() const { return *truck->GetRigidbody(); }

    // Up in the air, facing `yaw` degrees, moving at `velocity`, which nothing changes.
    void Float(float yaw, const Vector3& velocity) {
        // With gravity and drag both off, nothing slows or bends the flight between the steps of a
        // test.
        Body().SetUseGravity(false);
        Body().SetDrag(0.0f);
        truck->GetTransform().SetPositionAndRotation(Vector3(0.0f, 20.0f, 50.0f),
                                                     Platform::Math::Euler(Vector3(0.0f, yaw, 0.0f)));
        // One step passes in the new pose before the velocity is set. The step after it lets the
        // controller judge the drift from the new motion, so callers can check the flag at once.
        world.Step();
        Body().SetVelocity(velocity);
        Body().SetAngularVelocity(Vector3(0.0f));
        world.Step();
    }
    // Changes one setting and steps a frame, so the flag reflects the new threshold on return. A
    // failed assertion here leaves this helper but not the calling test.
    void SetDrift(const char* field, float value) {
        ASSERT_TRUE(Testing::SetField(settings, field, value));
        world.Step();
    }
};

TEST_F(DriftTest, DriftNeedsMoreThanMinSpeedAndMoreThanMinAngle) {
    // Sideways at 30 m/s: the angle is plainly above any threshold.
    Float(0.0f, Vector3(30.0f, 0.0f, 0.0f));
    // The threshold is taken from the truck's own reading rather than from 30, so that the
    // comparison is exact to the last bit.
    const float speed = truck->Velocity();
    SetDrift("_drift._minAngle", 5.0f);
    SetDrift("_drift._minSpeed", speed);
    EXPECT_FALSE(drift.IsDrifting()) << "exactly MinSpeed does not drift";
    // The next float below the speed is the smallest possible step under it, so this pair of
    // checks pins the comparison to "greater than" and not "greater or equal".
    SetDrift("_drift._minSpeed", std::nextafter(speed, 0.0f));
    EXPECT_TRUE(drift.IsDrifting());

    // Now the angle: 5 degrees off the nose, at a speed well above MinSpeed.
    SetDrift("_drift._minSpeed", 10.0f);
    Float(5.0f, Vector3(0.0f, 0.0f, 30.0f));
    // Facing 5 degrees while moving straight along z gives an angle near 5, but rounding keeps it
    // from being exact, so the measured value becomes the threshold.
    const float angle = Platform::Math::Angle(truck->Direction(), truck->GetTransform().Forward());
    ASSERT_NEAR(angle, 5.0f, 0.01f);
    SetDrift("_drift._minAngle", angle);
    EXPECT_FALSE(drift.IsDrifting()) << "exactly MinAngle does not drift";
    SetDrift("_drift._minAngle", std::nextafter(angle, 0.0f));
    EXPECT_TRUE(drift.IsDrifting());
}

TEST_F(DriftTest, SlowingBelowMinSpeedEndsTheDriftOnce) {
    SetDrift("_drift._minSpeed", 10.0f);
    Float(0.0f, Vector3(30.0f, 0.0f, 0.0f));
    ASSERT_TRUE(drift.IsDrifting());
    int ended = 0;
    auto subscription = drift.DriftEnded.Subscribe([&] { ++ended; });
    // 5 m/s is below the threshold of 10, while the direction stays sideways, so speed alone ends
    // the drift.
    Body().SetVelocity(Vector3(5.0f, 0.0f, 0.0f));
    // Several frames, so that an event repeated in each frame without drifting would push the
    // count above 1.
    world.Step(5);
    EXPECT_FALSE(drift.IsDrifting());
    EXPECT_EQ(ended, 1);
}

TEST_F(DriftTest, TicksNeedAGroundedWheelAndShakeTheCameraEvenWithHapticsOff) {
    // The three settings give a drift above 10 m/s, a tick interval of 0.1 s and a camera stress
    // of 0.01 for each tick.
    SetDrift("_drift._minSpeed", 10.0f);
    SetDrift("_drift._hapticFreq", 0.1f);
    SetDrift("_drift._stress", 0.01f);
    // In the air: drifting, but no wheel on the ground, so no tick.
    Float(0.0f, Vector3(30.0f, 0.0f, 0.0f));
    // Half a second would hold about five ticks if the wheel did not have to touch the ground.
    world.RunFor(0.5f);
    ASSERT_TRUE(drift.IsDrifting());
    EXPECT_EQ(haptics.played, 0);
    EXPECT_EQ(shake->Trauma(), 0.0f);

    // On the road, pushed a little sideways every frame (about 11 degrees off the nose).
    Body().SetUseGravity(true);
    truck->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 50.0f));
    // The vertical speed is kept so that the truck can still settle on its wheels. Sideways 3
    // against forward 15 is a speed of about 15.3 m/s, above the minimum of 10.
    auto slide = [this](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / world.FrameTime()); ++i) {
            Body().SetVelocity(Vector3(3.0f, Body().Velocity().y, 15.0f));
            world.Step();
        }
    };
    slide(0.3f);
    ASSERT_TRUE(truck->GetTransform().Find("WheelRL")->GetComponent<Platform::WheelCollider>()->IsGrounded());
    // Ticks may already have come while the truck was settling, so the counts are taken as
    // differences from here.
    const int before = haptics.played;
    const float trauma = shake->Trauma();
    slide(1.0f);
    // A tick every 0.1 s of real time: about ten in a second.
    EXPECT_GE(haptics.played - before, 8);
    EXPECT_LE(haptics.played - before, 11);
    // Each tick must add its stress exactly once: ten ticks, for example, raise the trauma by 0.1.
    EXPECT_NEAR(shake->Trauma() - trauma, 0.01f * static_cast<float>(haptics.played - before), 1e-4f);

    userData.SetHapticEnabled(false);
    const int silenced = haptics.played;
    const float traumaOff = shake->Trauma();
    slide(0.5f);
    EXPECT_EQ(haptics.played, silenced);
    EXPECT_GT(shake->Trauma(), traumaOff);
}

TEST_F(DriftTest, ASkidMarkFollowsTheGroundAndSplitsWhereTheWheelLeavesIt) {
    controller->SetEnabled(false); // the test says when the truck drifts
    // Gives the truck time to come to rest on its wheels, as a mark needs a grounded wheel.
    world.RunFor(1.0f);
    drift.SetIsDrifting(true);
    world.Step();
    Platform::LineRenderer* first = view->CurrentLine();
    ASSERT_NE(first, nullptr) << "a drifting grounded wheel starts a mark";
    EXPECT_EQ(first->PositionCount(), 0) << "points come from the next frame on";
    EXPECT_EQ(first->Alignment(), Platform::LineAlignment::TransformZ);
    // Each further frame adds one point, so five frames give five points and the newest has index
    // 4.
    world.Step(5);
    ASSERT_EQ(first->PositionCount(), 5);
    const Vector3 wheel = view->GetTransform().Position();
    const Vector3 last = first->GetPosition(4);
    EXPECT_NEAR(last.y, 0.0f + 0.2f, 1e-3f) << "on the road's top at 0, plus the offset";
    EXPECT_NEAR(last.x, wheel.x, 1e-3f);
    // The point trails the wheel by about 0.2 m along the road.
    EXPECT_NEAR(last.z, wheel.z - 0.2f, 0.05f);

    // Lifted off the road: the mark ends where it is.
    Body().SetUseGravity(false);
    truck->GetTransform().SetPosition(truck->GetTransform().Position() + Vector3(0.0f, 5.0f, 0.0f));
    world.Step(3);
    EXPECT_EQ(view->CurrentLine(), nullptr);
    EXPECT_EQ(first->PositionCount(), 5 + 0) << "no points while the wheel is in the air";

    // Down again in the same drift: a new mark.
    Body().SetUseGravity(true);
    ASSERT_TRUE(world.StepUntil([this] { return view->CurrentLine() != nullptr; }, 200));
    EXPECT_NE(view->CurrentLine(), first);
    // The finished mark keeps its five points, so the second mark must be a separate line and not
    // a continuation.
    EXPECT_EQ(first->PositionCount(), 5);

    drift.SetIsDrifting(false);
    world.Step();
    EXPECT_EQ(view->CurrentLine(), nullptr);
}

TEST_F(DriftTest, WithoutGroundBelowTheMarkLiesAtTheOffsetHeight) {
    controller->SetEnabled(false);
    world.RunFor(1.0f);
    // The wheel still touches the road, so a mark does start, but its ray can no longer hit
    // anything.
    ASSERT_TRUE(Testing::SetField(*view, "_groundMask", 1 << 9)); // a layer nothing is on
    drift.SetIsDrifting(true);
    world.Step(3);
    ASSERT_NE(view->CurrentLine(), nullptr);
    ASSERT_GE(view->CurrentLine()->PositionCount(), 1);
    // With no hit the ground height counts as 0, which leaves just the offset of 0.2.
    EXPECT_FLOAT_EQ(view->CurrentLine()->GetPosition(0).y, 0.2f);
}

} // namespace
