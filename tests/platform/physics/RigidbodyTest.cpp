/*
 * Checks how rigid bodies move, take forces and sleep. Every test shares a fixture with a static
 * ground whose top lies at y = 0, which is why a resting unit box is expected at 0.5. Transforms
 * and bodies are driven both ways: stepping carries the body's motion to the transform, and a
 * transform set by code carries over to the body. Impulses and velocity changes show in the
 * velocity at once, while plain forces and accelerations wait for the next step, so the force
 * tests read the velocity before or after a step accordingly.
 */
#include "PhysicsTestScene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace PhysicsTesting;

class RigidbodyTest : public testing::Test {
protected:
    RigidbodyTest() { scene.Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, 0); }
    PhysicsScene scene;
};

// The box is turned 30 degrees about the vertical, so it still lands flat on a face and should
// keep both its heading and its x position.
TEST_F(RigidbodyTest, DroppedBoxComesToRestOnTheGroundAndItsTransformFollows) {
    GameObject& box = scene.Box("Box", {0.3f, 3, -0.2f}, {1, 1, 1}, 2);
    box.GetTransform().SetEulerAngles({0, 30, 0});
    Rigidbody& body = *box.GetComponent<Rigidbody>();
    scene.world.Step();
    EXPECT_LT(box.GetTransform().Position().y, 3.0f) << "the transform follows the falling body";

    scene.world.RunFor(6);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.01f);
    EXPECT_NEAR(box.GetTransform().Position().x, 0.3f, 0.01f);
    EXPECT_LT(glm::length(body.Velocity()), 1e-3f);
    EXPECT_NEAR(box.GetTransform().EulerAngles().y, 30.0f, 0.5f);
    // Compared exactly: at rest the transform and the body must hold the same position, not merely
    // close ones.
    EXPECT_EQ(box.GetTransform().Position(), body.Position());
}

// One drop, from which the test derives the impact speed and the expected impulse.
struct Landing {
    float mass;
    float fall; // metres from the box's bottom to the ground
};

class LandingImpulse : public RigidbodyTest, public testing::WithParamInterface<Landing> {};

// Stopping a box of mass m that falls a height h takes an impulse of m * sqrt(2 * g * h). For 2 kg
// and 5 m the speed is about 9.9 m/s and the impulse about 19.8. The 10 % tolerance allows for the
// fall being cut into steps.
TEST_P(LandingImpulse, IsAboutMassTimesImpactSpeed) {
    const Landing landing = GetParam();
    // The centre starts half an edge above the fall height, so the bottom face has exactly that
    // far to drop.
    GameObject& box = scene.Box("Box", {0, 0.5f + landing.fall, 0}, {1, 1, 1}, landing.mass);
    auto& boxEvents = box.AddComponent<ContactRecorder>();
    auto& groundEvents =
        scene.Box("Floor", {0, -0.25f, 0}, {0.1f, 0.1f, 0.1f}, 0).AddComponent<ContactRecorder>();
    (void)groundEvents;
    // Stops as soon as the landing is reported, so that the impulse read below is the one from the
    // impact.
    scene.world.StepUntil([&] { return boxEvents.collisions > 0; }, 200);
    ASSERT_EQ(boxEvents.collisions, 1);
    const float impactSpeed = std::sqrt(2.0f * 9.81f * landing.fall);
    EXPECT_NEAR(boxEvents.lastImpulse, landing.mass * impactSpeed, 0.1f * landing.mass * impactSpeed);
    // The impulse must point up and be almost wholly vertical, which fixes its sign as seen by the
    // box that receives it.
    EXPECT_GT(boxEvents.lastImpulseVector.y, 0.99f * boxEvents.lastImpulse) << "the ground pushes the box up";
    scene.world.RunFor(1);
    EXPECT_EQ(boxEvents.collisions, 1) << "resting contact is not a new collision";
}

// The masses run from 0.2 to 1500 kg, so an impulse that did not scale with mass would fail.
INSTANTIATE_TEST_SUITE_P(Cases, LandingImpulse,
                         testing::Values(Landing{1, 1.25f}, Landing{2, 5}, Landing{1500, 0.8f},
                                         Landing{0.2f, 3}));

// Moves one dynamic and one kinematic body through their transforms, after half a second in which
// the dynamic one has settled.
TEST_F(RigidbodyTest, MovingTheTransformByCodeMovesTheBody) {
    GameObject& dynamicBox = scene.Box("Dynamic", {0, 0.5f, 0}, {1, 1, 1}, 1);
    GameObject& kinematicBox = scene.Box("Kinematic", {5, 3, 0}, {1, 1, 1}, 1);
    kinematicBox.GetComponent<Rigidbody>()->SetKinematic(true);
    scene.world.RunFor(0.5f);

    dynamicBox.GetTransform().SetPosition({-3, 4, 2});
    kinematicBox.GetTransform().SetPosition({6, 3, 0});
    scene.world.Step();
    const Vector3 moved = dynamicBox.GetComponent<Rigidbody>()->Position();
    EXPECT_NEAR(moved.x, -3.0f, 1e-4f);
    EXPECT_NEAR(moved.z, 2.0f, 1e-4f);
    EXPECT_LT(moved.y, 4.0f) << "and it falls from there";
    // One step of 0.02 s drops the box about 4 mm from its new height, hence the narrow range
    // between 3.9 and 4.
    EXPECT_GT(moved.y, 3.9f);
    scene.world.RunFor(2);
    EXPECT_NEAR(dynamicBox.GetTransform().Position().y, 0.5f, 0.01f);
    EXPECT_EQ(kinematicBox.GetTransform().Position(), Vector3(6, 3, 0)) << "kinematic bodies do not fall";
}

// The faces start 1 m apart: the pusher's at x = -1.5, the box's at -0.5. Fifty moves of 0.04 take
// the pusher from -2 to 0, so its front face ends at 0.5 and the box's centre must be near 1 or
// beyond. The bound of 0.9 leaves room for slight overlap.
TEST_F(RigidbodyTest, KinematicMovesSweepAndPushDynamicBodies) {
    GameObject& pusher = scene.Box("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, 1);
    Rigidbody& pusherBody = *pusher.GetComponent<Rigidbody>();
    pusherBody.SetKinematic(true);
    GameObject& box = scene.Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    scene.world.RunFor(0.5f);
    for (int i = 0; i < 50; ++i) {
        // The target is built from the body's current position, so a step has to follow each move
        // for the next one to advance.
        pusherBody.MovePosition(pusherBody.Position() + Vector3(0.04f, 0, 0)); // 2 m/s
        scene.world.Step();
    }
    EXPECT_NEAR(pusher.GetTransform().Position().x, 0.0f, 1e-3f);
    EXPECT_GT(box.GetTransform().Position().x, 0.9f) << "pushed ahead of the kinematic body";
    pusherBody.MoveRotation(Math::Euler(0, 45, 0));
    scene.world.Step();
    EXPECT_NEAR(Math::Angle(pusher.GetTransform().Rotation(), Math::Euler(0, 45, 0)), 0.0f, 0.1f);
}

// One distance from the blast centre, with the speed the box should gain.
struct Blast {
    float distance;
    float expectedSpeed; // force 10, radius 8, mass 2: 10 * (1 - d / 8) / 2
};

class ExplosionForce : public RigidbodyTest, public testing::WithParamInterface<Blast> {};

// With force 10, radius 8 and mass 2, a box 2 m away gets 10 * (1 - 2 / 8) / 2 = 3.75 m/s. As an
// impulse it acts at once, so the velocity is read without a step.
TEST_P(ExplosionForce, FallsOffLinearlyToZeroAtTheRadius) {
    GameObject& box = scene.Box("Box", {0, 10, 0}, {0.5f, 0.5f, 0.5f}, 2);
    Rigidbody& body = *box.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    // The centre is set back from the box against (1, 0, 2), so being pushed away from it means
    // moving along that slanted direction.
    const Vector3 center = Vector3(0, 10, 0) - Math::Normalized(Vector3(1, 0, 2)) * GetParam().distance;
    body.AddExplosionForce(10, center, 8, 0, ForceMode::Impulse);
    const Vector3 velocity = body.Velocity();
    EXPECT_NEAR(glm::length(velocity), GetParam().expectedSpeed, 1e-4f);
    // At zero speed there is no direction to compare.
    if (GetParam().expectedSpeed > 0.0f) {
        EXPECT_NEAR(Math::Angle(velocity, Vector3(1, 0, 2)), 0.0f, 0.01f) << "away from the centre";
    }
}

// At distance 8 the box's surface reaches inside the radius, yet zero is expected: the distance
// counts to the body's centre. The row at 12 checks that the falloff does not turn into a pull
// beyond the radius.
INSTANTIATE_TEST_SUITE_P(Cases, ExplosionForce,
                         testing::Values(Blast{0.5f, 4.6875f}, Blast{2, 3.75f}, Blast{4, 2.5f},
                                         Blast{6, 1.25f}, Blast{8, 0}, Blast{12, 0}));

// The modifier changes the direction but not the falloff. The true centre is 2 m away in a radius
// of 4, which halves the force; over 0.02 s on 4 kg that gives 2.5 m/s. The direction is taken
// from a centre lowered to y = 8, hence (1, 1, 0).
TEST_F(RigidbodyTest, ExplosionAsAForceActsOverOneStepAndTheUpwardModifierLifts) {
    GameObject& box = scene.Box("Box", {0, 10, 0}, {0.5f, 0.5f, 0.5f}, 4);
    Rigidbody& body = *box.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.AddExplosionForce(1000, {-2, 10, 0}, 4, 2, ForceMode::Force);
    EXPECT_EQ(body.Velocity(), Vector3(0.0f)) << "a force waits for the step";
    scene.world.Step();
    const Vector3 velocity = body.Velocity();
    EXPECT_NEAR(glm::length(velocity), 1000 * 0.5f / 4 * 0.02f, 1e-3f);
    EXPECT_NEAR(Math::Angle(velocity, Vector3(1, 1, 0)), 0.0f, 0.01f)
        << "centre seen 2 m lower: 45 degrees up";
}

// Goes through the force modes on a 2 kg body, clearing the velocity where an earlier push would
// blur the next check. Gravity is off so that the step in the middle adds nothing of its own.
TEST_F(RigidbodyTest, ForcesInTheWorldFrameTheLocalFrameAndAtAPoint) {
    GameObject& box = scene.Box("Box", {0, 10, 0}, {1, 1, 1}, 2);
    box.GetTransform().SetEulerAngles({0, 90, 0}); // local +z is world +x
    Rigidbody& body = *box.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetAngularDrag(0);
    // An impulse of 4 on 2 kg gives 2 m/s; the local +z push comes out along world +x.
    body.AddRelativeForce({0, 0, 4}, ForceMode::Impulse);
    EXPECT_NEAR(glm::length(body.Velocity() - Vector3(2, 0, 0)), 0.0f, 1e-5f);
    body.AddForce({0, 0, 3}, ForceMode::VelocityChange);
    EXPECT_NEAR(glm::length(body.Velocity() - Vector3(2, 0, 3)), 0.0f, 1e-5f) << "mass ignored";
    body.SetVelocity(Vector3(0.0f));
    body.AddForce({0, 100, 0}, ForceMode::Acceleration);
    scene.world.Step();
    EXPECT_NEAR(body.Velocity().y, 2.0f, 1e-4f) << "100 m/s² for one step, whatever the mass";

    body.SetVelocity(Vector3(0.0f));
    // An impulse of 1 applied 1 m to the side gives the same 0.5 m/s as one through the centre,
    // plus a spin. The turning axis is (1, 0, 0) x (0, 1, 0) = (0, 0, 1).
    body.AddForceAtPosition({0, 1, 0}, body.WorldCenterOfMass() + Vector3(1, 0, 0), ForceMode::Impulse);
    EXPECT_NEAR(body.Velocity().y, 0.5f, 1e-5f);
    EXPECT_GT(body.AngularVelocity().z, 0.1f) << "lifting the +x side turns it about +z";
    EXPECT_NEAR(body.AngularVelocity().x, 0.0f, 1e-5f);
}

// The boxes have volumes 1 and 3 at x = -1 and +1, so the weighted centre is (-1 + 3) / 4 = 0.5.
// An explicit value replaces this until the reset, which computes it from the colliders again.
TEST_F(RigidbodyTest, CentreOfMassIsComputedFromTheCollidersAndCanBeSetAndReset) {
    GameObject& root = GameObject::Create("Root");
    root.GetTransform().SetPosition({0, 10, 0});
    GameObject& small = GameObject::Create("Small");
    small.GetTransform().SetParent(&root.GetTransform(), false);
    small.GetTransform().SetLocalPosition({-1, 0, 0});
    small.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    GameObject& large = GameObject::Create("Large");
    large.GetTransform().SetParent(&root.GetTransform(), false);
    large.GetTransform().SetLocalPosition({1, 0, 0});
    large.AddComponent<BoxCollider>().SetSize({1, 1, 3});
    Rigidbody& body = root.AddComponent<Rigidbody>();
    body.SetUseGravity(false);

    EXPECT_NEAR(glm::length(body.CenterOfMass() - Vector3(0.5f, 0, 0)), 0.0f, 1e-5f) << "volumes 1 and 3";
    body.SetCenterOfMass({0, -0.5f, 0});
    EXPECT_EQ(body.CenterOfMass(), Vector3(0, -0.5f, 0));
    EXPECT_NEAR(glm::length(body.WorldCenterOfMass() - Vector3(0, 9.5f, 0)), 0.0f, 1e-5f);
    // A step is needed here because a wrong offset between body and object would show once the
    // pose is written back to the transform.
    scene.world.Step();
    EXPECT_NEAR(glm::length(root.GetTransform().Position() - Vector3(0, 10, 0)), 0.0f, 1e-5f)
        << "moving the centre of mass does not move the object";
    body.ResetCenterOfMass();
    EXPECT_NEAR(glm::length(body.CenterOfMass() - Vector3(0.5f, 0, 0)), 0.0f, 1e-5f);

    // A push through the centre of mass does not turn the body.
    body.AddForceAtPosition({0, 0, 5}, body.WorldCenterOfMass(), ForceMode::Impulse);
    EXPECT_LT(glm::length(body.AngularVelocity()), 1e-5f);
}

// Sleep is requested after a single step, and the body must stay asleep through ten more until it
// is woken.
TEST_F(RigidbodyTest, SleepsAndWakesOnRequestAndWhenPushed) {
    GameObject& box = scene.Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    Rigidbody& body = *box.GetComponent<Rigidbody>();
    scene.world.Step();
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    scene.world.RunFor(0.2f);
    EXPECT_TRUE(body.IsSleeping());
    body.WakeUp();
    EXPECT_FALSE(body.IsSleeping());
    body.Sleep();
    // Adding a force wakes the body by itself, without a call to WakeUp; otherwise the push would
    // be lost on a sleeping body.
    body.AddForce({0, 0, 1}, ForceMode::VelocityChange);
    EXPECT_FALSE(body.IsSleeping());
    scene.world.Step();
    EXPECT_GT(box.GetTransform().Position().z, 0.0f);
}

} // namespace
