/*
 * Pins down the conventions of the math library: left-handed axes, angles in degrees, and the
 * order in which Euler angles combine. Rotations are compared by the vectors they turn or by the
 * angle between them, not by components, because q and -q are the same rotation. Tolerances absorb
 * float rounding.
 */
#include <gtest/gtest.h>

#include "platform/math/Math.h"

namespace {
using namespace Platform;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
    EXPECT_NEAR(a.z, b.z, eps) << "z";
}

TEST(MathTest, PositiveRotationsFollowTheLeftHandRule) {
    ExpectNear(Math::Euler(0, 90, 0) * Math::Forward, Math::Right);  // yaw: +z toward +x
    ExpectNear(Math::Euler(90, 0, 0) * Math::Forward, Math::Down);   // pitch: +z toward -y
    ExpectNear(Math::Euler(0, 0, 90) * Math::Right, Math::Up);       // roll: +x toward +y
}

TEST(MathTest, EulerAppliesRollThenPitchThenYaw) {
    const Quaternion q = Math::Euler(30, 60, 45);
    // The rightmost factor acts first, so a vector is rolled by 45, then pitched by 30, then yawed
    // by 60.
    const Quaternion manual = Math::AngleAxis(60, Math::Up) * Math::AngleAxis(30, Math::Right) *
                              Math::AngleAxis(45, Math::Forward);
    EXPECT_NEAR(Math::Angle(q, manual), 0.0f, 1e-3f);
    ExpectNear(Math::EulerAngles(q), {30, 60, 45}, 1e-2f);
    // Angles come back in positive form: a pitch of -10 reads as 350.
    ExpectNear(Math::EulerAngles(Math::Euler(-10, 200, 0)), {350, 200, 0}, 1e-2f);
}

TEST(MathTest, LookRotationPointsForwardAndKeepsUp) {
    const Quaternion q = Math::LookRotation({1, 0, 1});
    ExpectNear(q * Math::Forward, Math::Normalized(Vector3(1, 0, 1)));
    ExpectNear(q * Math::Up, Math::Up);
    EXPECT_NEAR(Math::EulerAngles(q).y, 45.0f, 1e-3f);
    // Degenerate inputs stay finite.
    ExpectNear(Math::LookRotation({0, 0, 0}) * Math::Forward, Math::Forward);
    // Looking straight up is parallel to the default up vector, which leaves the roll open, so
    // only the forward direction is checked.
    ExpectNear(Math::LookRotation({0, 1, 0}) * Math::Forward, Math::Up);
}

TEST(MathTest, AnglesAndSignedAngles) {
    struct Case {
        Vector3 from, to;
        float angle, signedAboutUp;
    };
    // The sign follows the turn about up, positive toward the right. For opposite vectors the
    // cross product is zero and gives no sign, and the result is +180. {1, 0, 1} is not unit
    // length, so the lengths must not affect the angle, and a zero vector gives 0 rather than NaN.
    const Case cases[] = {
        {Math::Forward, Math::Right, 90, 90},
        {Math::Forward, Math::Left, 90, -90},
        {Math::Forward, Math::Back, 180, 180},
        {Math::Forward, {1, 0, 1}, 45, 45},
        {Math::Forward, Math::Zero3, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Math::Angle(c.from, c.to), c.angle, 1e-3f);
        EXPECT_NEAR(Math::SignedAngle(c.from, c.to, Math::Up), c.signedAboutUp, 1e-3f);
    }
}

TEST(MathTest, QuaternionLerpIsNormalisedAndTakesTheShortArc) {
    const Quaternion a = Math::Euler(0, 10, 0);
    const Quaternion b = -Math::Euler(0, 50, 0); // same rotation, opposite hemisphere
    const Quaternion mid = Math::Lerp(a, b, 0.5f);
    EXPECT_NEAR(glm::length(mid), 1.0f, 1e-6f);
    // Halfway between 10 and 50 degrees. Blending without first flipping b's sign would head the
    // long way round.
    EXPECT_NEAR(Math::EulerAngles(mid).y, 30.0f, 0.2f);
    EXPECT_NEAR(Math::Angle(Math::Lerp(a, b, 2.0f), b), 0.0f, 1e-2f) << "t is clamped";
}

TEST(MathTest, ScalarHelpers) {
    EXPECT_FLOAT_EQ(Math::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // A full step would reach 12, so the result stops at the target.
    EXPECT_FLOAT_EQ(Math::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    // Equal ends would divide by zero, and the answer is 0 instead.
    EXPECT_FLOAT_EQ(Math::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
    // The short way across 360 is +20, not -340.
    EXPECT_FLOAT_EQ(Math::DeltaAngle(350.0f, 10.0f), 20.0f);
    ExpectNear(Math::MoveTowards(Vector3(0), Vector3(0, 0, 10), 4.0f), {0, 0, 4});
}

} // namespace
