/*
 * Drives the test truck along the road and checks its gears, brakes, steering, boosts and progress
 * report. Most tests load the scene, launch the truck in a gear, let game time pass and then read
 * the truck's own values. Commands such as a new gear or lane take effect in a later step, so at
 * least one step lies between an order and the check of its result. The truck steers toward a bait
 * ahead of it on the path, and the controller reports the position reached.
 */
#include "game/truck/TruckScene.h"
#include "platform/core/Time.h"
#include "platform/input/Keyboard.h"
#include "truck/BaitView.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace TruckTesting;

using TruckDriveTest = TruckTest;

// Game time until the predicate holds, or a negative value when it never does within `limit` seconds.
template <class Predicate>
float SecondsUntil(Testing::TestWorld& world, Predicate predicate, float limit) {
    // Rounded up, so that a limit which is not a whole number of frames is still covered in full.
    const int frames = static_cast<int>(std::ceil(limit / world.FrameTime()));
    // The predicate is tested before the first step and once more after the last. A condition that
    // already holds gives 0, which callers asserting a positive time treat as a failure, just like
    // the negative value for a timeout.
    for (int i = 0; i <= frames; ++i) {
        if (predicate()) {
            return static_cast<float>(i) * world.FrameTime();
        }
        world.Step();
    }
    return -1.0f;
}

TEST_F(TruckDriveTest, Gears2ReachesSpeed2AndHoldsIt) {
    ASSERT_TRUE(Load());
    TruckView& truck = Launch(GearsMode::Gears2);
    const float reached = SecondsUntil(
        world, [&] { return truck.SpeedStatus() == SpeedStatus::Speed2; }, 6.0f);
    ASSERT_GT(reached, 0.0f) << "never reached 20 m/s; forward speed " << truck.ForwardSpeed();
    EXPECT_LT(reached, 4.0f);

    // The extremes start far outside the expected range, so the first frame replaces them.
    float slowest = 1e9f;
    float fastest = 0.0f;
    float widest = 0.0f;
    for (int i = 0; i < 250; ++i) { // 5 s
        world.Step();
        slowest = std::min(slowest, truck.ForwardSpeed());
        fastest = std::max(fastest, truck.ForwardSpeed());
        widest = std::max(widest, std::abs(Trucks().TruckPosition().x));
        // The speed swings slightly around 20 m/s, and just below it the status falls back to
        // Speed1, so both are accepted here.
        ASSERT_TRUE(truck.SpeedStatus() == SpeedStatus::Speed1 || truck.SpeedStatus() == SpeedStatus::Speed2)
            << "frame " << i << ": " << truck.ForwardSpeed();
    }
    EXPECT_GT(slowest, 19.5f);
    EXPECT_LT(fastest, 20.5f);
    EXPECT_LT(widest, 0.1f) << "a centred target keeps the truck on the centre line";
    EXPECT_NEAR(std::abs(truck.SteeringAngle()), 0.0f, 0.5f);
    EXPECT_NEAR(Trucks().Velocity(), truck.Velocity(), 1e-5f);
    EXPECT_NEAR(truck.SplineDirection().z, 1.0f, 1e-5f);
    EXPECT_GT(stats.LevelProgress(), 0.1f) << "the controller reports the truck's road position";
    EXPECT_GT(truck.Bait()->SplinePosition() - truck.SplinePosition(), 4.99f);
}

TEST_F(TruckDriveTest, Gears1SlowsAFastTruckToTrafficSpeed) {
    ASSERT_TRUE(Load());
    TruckView& truck = Launch(GearsMode::Gears2);
    ASSERT_GT(SecondsUntil(
                  world, [&] { return truck.SpeedStatus() == SpeedStatus::Speed2; }, 6.0f),
              0.0f);
    truck.SetGears(GearsMode::Gears1);
    // The new gear acts in the physics step, so the brake state can be read only after one.
    world.Step();
    EXPECT_TRUE(truck.Breaking()) << "pushed back by the deceleration power";
    world.RunFor(3.0f);
    EXPECT_NEAR(truck.ForwardSpeed(), 10.0f, 0.5f);
}

TEST_F(TruckDriveTest, BrakeStopsTheTruckAndHoldsIt) {
    ASSERT_TRUE(Load());
    TruckView& truck = Launch(GearsMode::Gears2);
    ASSERT_GT(SecondsUntil(
                  world, [&] { return truck.SpeedStatus() == SpeedStatus::Speed2; }, 6.0f),
              0.0f);
    truck.SetGears(GearsMode::Brake);
    const float stopped = SecondsUntil(
        world, [&] { return truck.Velocity() < 0.3f; }, 5.0f);
    ASSERT_GT(stopped, 0.0f) << "still at " << truck.Velocity();
    EXPECT_LT(stopped, 2.5f) << "12 kN on 1000 kg stops 20 m/s in about 1.7 s";
    EXPECT_TRUE(truck.Breaking());
    // Measured after the stop, so the braking distance does not count and only creeping would
    // show.
    const float z = Trucks().TruckPosition().z;
    world.RunFor(2.0f);
    EXPECT_LT(truck.Velocity(), 0.3f);
    EXPECT_NEAR(Trucks().TruckPosition().z, z, 0.3f) << "stays where it stopped";
}

class BrakeKey : public TruckDriveTest, public ::testing::WithParamInterface<Platform::Keyboard::Key> {};

TEST_P(BrakeKey, HoldingItBrakesOnlyWithAKeyboardAndOnlyWhileHeld) {
    using Platform::Keyboard;
    const Keyboard::Key key = GetParam();
    ASSERT_TRUE(Load());
    TruckView& truck = Launch(GearsMode::Gears2);
    // Builds up speed first, as the test later needs some to lose.
    world.RunFor(1.0f);

    Keyboard::SetPresent(false);
    // The key goes down while no keyboard is present, so this press must have no effect on the
    // truck.
    Keyboard::KeyDown(key);
    world.RunFor(0.5f);
    EXPECT_FALSE(truck.Breaking()) << "a device without a keyboard never takes the key brake";

    Keyboard::SetPresent(true);
    // Pressed again now that a keyboard is present, so the test does not depend on what became of
    // the earlier press.
    Keyboard::KeyDown(key);
    const float speed = truck.ForwardSpeed();
    world.RunFor(0.5f);
    EXPECT_TRUE(truck.Breaking());
    // Braking at about 12 m/s² for half a second takes off far more than the 2 m/s required, even
    // with a little delay.
    EXPECT_LT(truck.ForwardSpeed(), speed - 2.0f);
    EXPECT_EQ(truck.TargetGears(), GearsMode::Gears2)
        << "the key overrides the target, it does not change it";

    Keyboard::KeyUp(key);
    const float braked = truck.ForwardSpeed();
    world.RunFor(0.5f);
    EXPECT_FALSE(truck.Breaking());
    // The target gear stayed at Gears2 all along, so the truck speeds up again without a new
    // order.
    EXPECT_GT(truck.ForwardSpeed(), braked);
}

INSTANTIATE_TEST_SUITE_P(Keys, BrakeKey,
                         ::testing::Values(Platform::Keyboard::Key::Space, Platform::Keyboard::Key::S,
                                           Platform::Keyboard::Key::Down),
                         [](const auto& p) {
                             // These names end up in the test names and must differ. Down is the
                             // default, so another key in the list needs its own case or it would
                             // repeat that name.
                             switch (p.param) {
                             case Platform::Keyboard::Key::Space:
                                 return std::string("Space");
                             case Platform::Keyboard::Key::S:
                                 return std::string("S");
                             default:
                                 return std::string("Down");
                             }
                         });

TEST_F(TruckDriveTest, NeutralCoastsAndKeepsTheBrakeLights) {
    ASSERT_TRUE(Load());
    TruckView& truck = Launch(GearsMode::Gears2);
    world.RunFor(1.0f);
    ASSERT_FALSE(truck.Breaking());
    const float speed = truck.ForwardSpeed();
    truck.SetGears(GearsMode::Neutral);
    world.RunFor(1.0f);
    EXPECT_FALSE(truck.Breaking()) << "Neutral leaves the last driving step's value";
    EXPECT_NEAR(truck.ForwardSpeed(), speed, 0.5f) << "no drive force";

    // The opposite start: the brake lights are on before Neutral, and must stay on. Together the
    // two halves show that Neutral keeps the value instead of setting one.
    truck.SetGears(GearsMode::Brake);
    world.Step();
    ASSERT_TRUE(truck.Breaking());
    truck.SetGears(GearsMode::Neutral);
    world.Step();
    EXPECT_TRUE(truck.Breaking());
}

TEST_F(TruckDriveTest, InTheAirThereIsNoDriveForceAndTheBrakeLightsShow) {
    ASSERT_TRUE(Load());
    // From 40 m up, a fall of one second covers about 5 m, so the wheels are still far from the
    // road when the values are read.
    Trucks().Spawn(Vector3(0, 40, 100));
    TruckView& truck = *Trucks().Truck();
    truck.SetGears(GearsMode::Gears2);
    world.RunFor(1.0f);
    EXPECT_EQ(truck.GroundPercent(), 0.0f);
    EXPECT_TRUE(truck.Breaking()) << "power 0 is below 0.5";
    const Vector3 velocity = truck.GetRigidbody()->Velocity();
    EXPECT_NEAR(velocity.z, 0.0f, 1e-3f);
    EXPECT_LT(velocity.y, -5.0f) << "falling";
}

struct SteerCase {
    float roadLane;
    // The side expected for angle and position; positive means toward positive x.
    float sign;
};

class SteeringTest : public TruckTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringTest, TheTruckSteersTowardItsTargetAcrossTheRoad) {
    const SteerCase c = GetParam();
    ASSERT_TRUE(Load());
    TruckView& truck = Launch(GearsMode::Gears2);
    world.RunFor(0.5f);
    // Asks for five times the edge value, so that the stored lane must come back as 1 or -1.
    Trucks().Controller()->SetPositionOnRoad(c.roadLane * 5.0f);
    EXPECT_EQ(Trucks().Controller()->RoadLane(), c.roadLane) << "clamped to the road";
    world.Step(2);
    // The target lies 3 m aside at under 5 m ahead: well beyond the 20 degree limit.
    EXPECT_EQ(truck.SteeringAngle(), 20.0f * c.sign);
    for (const auto& wheel : truck.SteeringWheels()) {
        EXPECT_EQ(wheel->SteerAngle(), 20.0f * c.sign);
    }
    // The wheels come in two groups, and a steered wheel in the second group would turn the whole
    // truck differently.
    for (const auto& wheel : truck.OtherWheels()) {
        EXPECT_EQ(wheel->SteerAngle(), 0.0f) << "only the steering wheels turn";
    }

    world.RunFor(6.0f);
    // (road width 8 - truck width 2) / 2 = 3 m aside: three quarters of the way to the edge.
    EXPECT_NEAR(Trucks().TruckPosition().x, 3.0f * c.sign, 0.3f);
    // RoadLane is a share of the room for the truck's centre, 3 m, while RealRoadLane is a share
    // of half the road, 4 m. A full lane of 1 therefore reads as 3 / 4 = 0.75.
    EXPECT_NEAR(truck.RealRoadLane(), 0.75f * c.sign, 0.08f);
    EXPECT_NEAR(truck.SteeringAngle(), 0.0f, 1.0f) << "settled on its new line";
    EXPECT_NEAR(truck.Rotation(), 0.0f, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(BothSides, SteeringTest,
                         ::testing::Values(SteerCase{1.0f, 1.0f}, SteerCase{-1.0f, -1.0f}));

TEST_F(TruckDriveTest, WithSteeringDisabledTheWheelsKeepTheirAngle) {
    ASSERT_TRUE(Load());
    TruckView& truck = Launch(GearsMode::Gears2);
    world.RunFor(0.5f);
    Trucks().Controller()->SetPositionOnRoad(1.0f);
    world.Step(2);
    ASSERT_EQ(truck.SteeringAngle(), 20.0f);
    // Disabling makes the reported angle 0 but stops writing to the wheels, which therefore stay
    // at the 20 degrees they had.
    truck.SetSteeringEnabled(false);
    world.Step();
    EXPECT_EQ(truck.SteeringAngle(), 0.0f);
    EXPECT_EQ(truck.SteeringWheels().front()->SteerAngle(), 20.0f);
}

TEST_F(TruckDriveTest, OverlappingBoostsAreCountedUntilTheLastEnds) {
    ASSERT_TRUE(Load());
    // Braked from the start, so any push from a boost would show up in the velocity checked at the
    // end.
    TruckView& truck = Launch(GearsMode::Brake);
    EXPECT_FALSE(truck.PositiveBoost());
    EXPECT_FALSE(truck.NegativeBoost());
    truck.Boost(1.5f, 1.0f);
    world.RunFor(0.5f);
    // On the test's clock the first boost runs from 0 to 1 s, this one from 0.5 to 1.5 s and the
    // negative one from 0.5 to 2.5 s. The checks at 1.2 and 1.7 s fall between those ends.
    truck.Boost(3.0f, 1.0f);
    truck.Boost(0.0f, 2.0f);
    EXPECT_TRUE(truck.PositiveBoost());
    EXPECT_TRUE(truck.NegativeBoost()) << "a boost of 0 counts as negative";
    world.RunFor(0.7f);
    EXPECT_TRUE(truck.PositiveBoost()) << "the first has ended, the second runs";
    world.RunFor(0.5f);
    EXPECT_FALSE(truck.PositiveBoost());
    EXPECT_TRUE(truck.NegativeBoost());

    // Boosts run on game time: a pause holds them.
    Platform::Time::SetTimeScale(0.0f);
    // The negative boost has about 0.8 s left, so two seconds of real time would end it if it did
    // not follow game time.
    world.RunFor(2.0f);
    EXPECT_TRUE(truck.NegativeBoost());
    Platform::Time::SetTimeScale(1.0f);
    world.RunFor(1.0f);
    EXPECT_FALSE(truck.NegativeBoost());
    EXPECT_LT(truck.Velocity(), 0.05f) << "boosts add no force";
}

TEST(TruckViewTest, APartlyBuiltTruckWarnsAndStandsStill) {
    Testing::TestWorld world;
    // Created before the truck, because the warning is logged while the component is being added.
    Testing::LogCapture log;
    TruckView& truck = GameObject::Create("Wreck").AddComponent<TruckView>();
    EXPECT_TRUE(log.Contains("No Rigidbody find on Wreck"));
    // With no body, wheels or path, the steps must pass without a crash and leave the values at
    // zero.
    world.Step(3);
    EXPECT_EQ(truck.Velocity(), 0.0f);
    EXPECT_EQ(truck.GroundPercent(), 0.0f);
    EXPECT_EQ(truck.SplinePosition(), 0.0f);
    EXPECT_EQ(truck.RealRoadLane(), 0.0f);
    EXPECT_EQ(truck.HoodPosition(), Platform::Math::Zero3) << "the root stands in for a missing hood point";
    // 270 degrees and -90 are the same heading; the signed form is the one reported.
    truck.GetTransform().SetEulerAngles(Vector3(0, 270, 0));
    EXPECT_NEAR(truck.Rotation(), -90.0f, 1e-3f) << "yaw in -180..180";
}

// Where a run ended is what it reports: a frozen bait no longer follows the truck.
TEST_F(TruckDriveTest, AFrozenBaitHoldsThePathPositionAndTheProgress) {
    ASSERT_TRUE(Load());
    TruckView& truck = Launch();
    world.RunFor(2.0f);
    Quorvane::BaitView& bait = *truck.Bait();
    bait.Freeze();
    // The physics step reports the position the bait had in the frame before.
    world.Step(2);
    // Read after the steps that follow the freeze, since an earlier value could still change by
    // one report.
    const float progress = stats.LevelProgress();
    ASSERT_GT(progress, 0.0f);
    const float position = bait.SplinePosition();
    world.RunFor(1.0f);
    EXPECT_GT(truck.ForwardSpeed(), 1.0f) << "the truck itself drives on";
    // Compared exactly and without a tolerance, because a frozen position must not be written
    // again at all.
    EXPECT_EQ(bait.SplinePosition(), position);
    EXPECT_EQ(stats.LevelProgress(), progress);
}

} // namespace
