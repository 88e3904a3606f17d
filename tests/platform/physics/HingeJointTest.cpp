/*
 * Tests a hinge between two bodies: that its limits hold, that it exists as soon as it is
 * configured, and that it follows the life of the body it is connected to. The fixture places the
 * boxes, Hinge joins them, Nudge starts the fall and Tilt measures it. Each test then steps the
 * world and checks the pose. The shared pivot is at y = 1.2, where the base's top (1 + 0.2) meets
 * the upper box's underside (1.7 - 0.5).
 */
#include "platform/physics/HingeJoint.h"

#include "PhysicsTestScene.h"
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace PhysicsTesting;

// A box standing on a kinematic base, hinged at the base's top about z: standing upright it is
// unstable and topples over sideways unless the limits hold it.
class HingeJointTest : public testing::Test {
protected:
    HingeJointTest()
        : base(scene.Box("Base", {0, 1, 0}, {1, 0.4f, 1}, 1)),
          top(scene.Box("Top", {0, 1.7f, 0}, {0.6f, 1, 0.6f}, 1)) {
        base.GetComponent<Rigidbody>()->SetKinematic(true);
        topBody = top.GetComponent<Rigidbody>();
    }

    // Adds the joint to the upper box with its anchor at the middle of the underside. The range is
    // symmetric, and zero bounciness keeps the box from springing back off a limit.
    HingeJoint& Hinge(float limit, bool useLimits = true) {
        HingeJoint& hinge = top.AddComponent<HingeJoint>();
        hinge.SetConnectedBody(base.GetComponent<Rigidbody>());
        hinge.SetAnchor({0, -0.5f, 0});
        hinge.SetAxis({0, 0, 1});
        JointLimits limits;
        limits.min = -limit;
        limits.max = limit;
        limits.bounciness = 0;
        limits.bounceMinVelocity = 0.2f;
        limits.contactDistance = 0;
        hinge.SetLimits(limits);
        hinge.SetUseLimits(useLimits);
        return hinge;
    }

    // Tips the standing box over toward +x.
    void Nudge() {
        // Pushes at the top end, a full metre above the pivot, which gives the push its longest
        // lever.
        topBody->AddForceAtPosition({0.5f, 0, 0}, top.GetTransform().Position() + Vector3(0, 0.5f, 0),
                                    ForceMode::Impulse);
    }

    // The top box's tilt from upright, in degrees.
    float Tilt() const { return Math::Angle(top.GetTransform().Up(), Math::Up); }

    // Must stay declared before base and top: members are initialised in this order, and both
    // boxes are made by the scene.
    PhysicsScene scene;
    GameObject& base;
    GameObject& top;
    Rigidbody* topBody = nullptr;
};

class HingeLimits : public HingeJointTest, public testing::WithParamInterface<float> {};

TEST_P(HingeLimits, HoldTheStackedBoxWithinItsAngle) {
    const float limit = GetParam();
    HingeJoint& hinge = Hinge(limit);
    Nudge();
    float maxTilt = 0;
    float maxAngle = 0;
    float settledTilt = 0; // over the last second
    for (int i = 0; i < 150; ++i) {
        scene.world.Step();
        maxTilt = std::max(maxTilt, Tilt());
        maxAngle = std::max(maxAngle, std::abs(hinge.Angle()));
        // Steps 100 to 149, at 0.02 s each, are the last second.
        if (i >= 100) {
            settledTilt = std::max(settledTilt, Tilt());
        }
    }
    // At 0.02 s a falling box passes the limit by one step's turn before the limit acts.
    EXPECT_LE(maxTilt, limit + 2.0f);
    // For a limit of 10 degrees the peak may reach 12, but at rest the box must lie between 9.8
    // and 10.2.
    EXPECT_LE(settledTilt, limit + 0.2f);
    EXPECT_GE(Tilt(), limit - 0.2f) << "it leans on the limit";
    EXPECT_NEAR(maxAngle, maxTilt, 0.1f) << "the hinge angle is the tilt";
    const Vector3 pivot = top.GetTransform().TransformPoint({0, -0.5f, 0});
    EXPECT_NEAR(glm::length(pivot - Vector3(0, 1.2f, 0)), 0.0f, 0.01f) << "the anchors stay together";
    EXPECT_NEAR(top.GetTransform().Position().z, 0.0f, 1e-3f) << "it turns about z only";
}

INSTANTIATE_TEST_SUITE_P(Degrees, HingeLimits, testing::Values(3.0f, 10.0f, 30.0f));

TEST_F(HingeJointTest, IsCreatedAtOnceAndDestroyedAtOnce) {
    // The 5 has no effect here because limits are switched off.
    HingeJoint& hinge = Hinge(5, false);
    EXPECT_TRUE(hinge.IsCreated());
    // In the base's own space: the pivot at 1.2 less the base's centre at 1.
    EXPECT_NEAR(hinge.ConnectedAnchor().y, 0.2f, 1e-5f) << "configured to meet the anchor: the base's top";
    Nudge();
    // Past 150 degrees the box hangs below the pivot, which it must reach within 100 steps.
    ASSERT_TRUE(scene.world.StepUntil([&] { return Tilt() > 150.0f; }, 100))
        << "without limits it swings down";
    EXPECT_NEAR(glm::length(top.GetTransform().TransformPoint({0, -0.5f, 0}) - Vector3(0, 1.2f, 0)), 0.0f,
                0.02f)
        << "still hinged at the base";

    DestroyImmediate(hinge);
    scene.world.RunFor(1);
    EXPECT_LT(top.GetTransform().Position().y, -2.0f) << "free, it falls";
}

TEST_F(HingeJointTest, LosingAConnectedBodyRemovesTheHingeAndSettingAnotherRebuildsIt) {
    HingeJoint& hinge = Hinge(10);
    ASSERT_TRUE(hinge.IsCreated());
    // From here on the fixture's base reference is dead and must not be used.
    DestroyImmediate(base);
    EXPECT_FALSE(hinge.IsCreated());
    scene.world.RunFor(0.5f);
    EXPECT_LT(top.GetTransform().Position().y, 1.0f) << "nothing holds it";
    // A lost body does not turn into a connection to the world: the hinge stays away until another
    // body is set.
    EXPECT_FALSE(hinge.IsCreated());

    GameObject& anchor =
        scene.Box("Anchor", top.GetTransform().Position() + Vector3(0, 1, 0), {0.2f, 0.2f, 0.2f}, 1);
    anchor.GetComponent<Rigidbody>()->SetKinematic(true);
    hinge.SetConnectedBody(anchor.GetComponent<Rigidbody>());
    // The box's top end, as it now has to hang from the pivot. The hinge is rebuilt right where
    // the falling box is, so the pivot is recorded before the next step and compared afterwards.
    hinge.SetAnchor({0, 0.5f, 0});
    EXPECT_TRUE(hinge.IsCreated());
    const Vector3 pivot = top.GetTransform().TransformPoint({0, 0.5f, 0});
    scene.world.RunFor(1);
    EXPECT_NEAR(glm::length(top.GetTransform().TransformPoint({0, 0.5f, 0}) - pivot), 0.0f, 0.02f)
        << "it hangs where the new hinge caught it";
    EXPECT_LT(top.GetTransform().Position().y, pivot.y);
}

} // namespace
