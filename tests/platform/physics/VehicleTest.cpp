/*
 * Drops a sprung car onto a flat road in a simulated physics world and checks it at rest, under a
 * straight push and while steering. GoogleTest builds a new fixture for each test, so each one
 * starts with the car in the air and has to run the world until the springs settle. The tests then
 * set force and steer on the driver, advance time, and read the outcome from the body, the
 * transform and the wheel colliders. The steering cases share one set of checks, run once per
 * side.
 */
#include "PhysicsTestScene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace PhysicsTesting;

class VehicleTest : public testing::Test {
protected:
    VehicleTest()
        : road(scene.Road()), driver(scene.Car({0, 1.2f, 0})), body(*driver.GetComponent<Rigidbody>()) {}

    bool AllGrounded() const {
        for (const WheelCollider* wheel : driver.wheels) {
            if (!wheel->IsGrounded()) {
                return false;
            }
        }
        return true;
    }

    // Members are initialised in this order, whatever the constructor's list says: the references
    // below are taken from the scene, so it has to stay first, and body is read through driver.
    PhysicsScene scene;
    GameObject& road;
    VehicleDriver& driver;
    Rigidbody& body;
};

TEST_F(VehicleTest, RestsOnItsSuspension) {
    EXPECT_FALSE(AllGrounded());
    scene.world.RunFor(2);
    ASSERT_TRUE(AllGrounded());
    EXPECT_LT(glm::length(body.Velocity()), 1e-3f);
    // Each spring carries a quarter of the weight: 1000 * 9.81 / 4 / 35000 = 0.07 m compressed.
    const float compression = 1000.0f * 9.81f / 4.0f / driver.wheels[0]->Spring();
    // The terms come to 1.0 - 0.07 = 0.93 m. The car starts at 1.2 m, which is why no wheel
    // touches before the world has run.
    EXPECT_NEAR(driver.GetTransform().Position().y, 0.4f + 0.3f - compression + 0.3f, 0.005f);
    EXPECT_GT(driver.GetTransform().Up().y, 0.9999f);

    WheelHit hit;
    ASSERT_TRUE(driver.wheels[3]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider, road.GetComponent<Collider>());
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    EXPECT_NEAR(hit.force, 1000.0f * 9.81f / 4.0f, 30.0f);
    EXPECT_NEAR(glm::length(hit.forwardDir - Vector3(0, 0, 1)), 0.0f, 1e-4f);
    Vector3 position;
    Quaternion rotation;
    driver.wheels[3]->GetWorldPose(position, rotation);
    EXPECT_NEAR(glm::length(position - Vector3(0.9f, 0.4f, -1.4f)), 0.0f, 0.005f)
        << "the wheel sits on the road";
}

TEST_F(VehicleTest, PushedForwardStaysOnItsWheelsAndReachesASpeed) {
    scene.world.RunFor(1);
    driver.force = 5000; // 5 m/s² on free-rolling wheels
    bool alwaysGrounded = true;
    // 150 steps at 5 m/s² reach 15 m/s only if they span 3 s, so the expected speed relies on a
    // step of 0.02 s.
    for (int i = 0; i < 150; ++i) {
        scene.world.Step();
        alwaysGrounded = alwaysGrounded && AllGrounded();
    }
    EXPECT_TRUE(alwaysGrounded);
    EXPECT_NEAR(body.Velocity().z, 15.0f, 0.5f);
    EXPECT_GT(driver.GetTransform().Up().y, 0.999f);
    EXPECT_NEAR(driver.GetTransform().Position().x, 0.0f, 0.01f);
    EXPECT_GT(driver.wheels[2]->Rpm(), 300.0f) << "15 m/s on 0.4 m wheels is 358 rpm";

    Vector3 position;
    Quaternion rolled;
    driver.wheels[0]->GetWorldPose(position, rolled);
    // Rolling turns the wheel about its own right axis, which leaves that axis where it was; it
    // has to stay aligned with the car's however far the wheel has spun.
    EXPECT_NEAR(Math::Angle(rolled * Math::Right, driver.GetTransform().Right()), 0.0f, 0.1f)
        << "spins about its axle";
}

struct Turn {
    float steer;
    float side; // sign of the sideways drift
};

class VehicleSteering : public VehicleTest, public testing::WithParamInterface<Turn> {};

TEST_P(VehicleSteering, TurnsTowardTheSteeredSide) {
    scene.world.RunFor(1);
    driver.force = 5000;
    scene.world.RunFor(1);
    driver.force = 2000;
    driver.steer = GetParam().steer;
    scene.world.RunFor(1.5f);
    const float yaw = Math::SignedAngle(Math::Forward, driver.GetTransform().Forward(), Math::Up);
    // Multiplying by side lets both cases share one bound: with steer -15, a drift to x = -3
    // becomes 3 and passes.
    EXPECT_GT(driver.GetTransform().Position().x * GetParam().side, 1.0f);
    EXPECT_GT(yaw * GetParam().side, 10.0f);
    EXPECT_TRUE(AllGrounded());
    Vector3 position;
    Quaternion pose;
    driver.wheels[0]->GetWorldPose(position, pose);
    EXPECT_NEAR(
        Math::SignedAngle(driver.GetTransform().Right(), pose * Math::Right, driver.GetTransform().Up()),
        GetParam().steer, 0.1f)
        << "the front wheel's pose turns by the steer angle";
}

INSTANTIATE_TEST_SUITE_P(Sides, VehicleSteering, testing::Values(Turn{15, 1}, Turn{-15, -1}));

} // namespace
