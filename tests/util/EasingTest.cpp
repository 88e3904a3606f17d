/*
 * Checks a value that moves smoothly towards a target, and the easing curves chosen by family and
 * direction. The smoothing tests feed fixed time steps and compare the result with speed times gap
 * to the power 1.5 times the time step. The curve tests compare each function from GetFunc with a
 * reference formula written here, at points inside and outside zero to one. The last tests fix
 * known values, the identity of the returned functions, and the names and numbers of the enum
 * members.
 */
#include "platform/core/EnumInfo.h"
#include "platform/math/Math.h"
#include "util/SmoothValue.h"
#include "util/TweenScaleFunc.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using namespace Quorvane;
using Platform::Math::Pi;

// --- SmoothValue ------------------------------------------------------------------------------

TEST(SmoothValueTest, StepGrowsWithTheGapToThePowerOneAndAHalf) {
    SmoothValue value(0.0f, 10.0f);
    EXPECT_FLOAT_EQ(value.Speed(), 1.0f);
    value.Update(0.02f);
    // The gap is 10 and the speed 1, so the step is 10^1.5 * 0.02, or about 0.632.
    EXPECT_NEAR(value.Value(), std::sqrt(10.0f) * 10.0f * 0.02f, 1e-5f);
    EXPECT_NEAR(static_cast<float>(value), 0.632456f, 1e-5f) << "reads as its value";
}

TEST(SmoothValueTest, StepThatWouldReachTheTargetIsDroppedNotClamped) {
    SmoothValue fast(0.0f, 100.0f);
    fast.SetSpeed(10.0f);
    // 10 * 100^1.5 * 0.02 gives 200. The value stays at 0 instead of landing on 100, so too high a
    // speed or too long a time step leaves it stuck.
    fast.Update(0.02f); // step 200 against a gap of 100
    EXPECT_EQ(fast.Value(), 0.0f);

    SmoothValue slow(0.0f, 100.0f);
    slow.Update(0.02f); // step 20
    EXPECT_NEAR(slow.Value(), 20.0f, 1e-4f);
}

TEST(SmoothValueTest, ApproachesFromAboveAndNeverPassesTheTarget) {
    SmoothValue value(5.0f, -3.0f);
    // The first gap is 8, so the first step is 3 * 8^1.5 * 0.02, about 1.36, and brings 5 down to
    // about 3.64. The step shrinks faster than the gap, so later ones stay short of the target
    // too.
    value.SetSpeed(3.0f);
    float previous = value.Value();
    for (int i = 0; i < 2000; ++i) {
        value.Update(0.02f);
        ASSERT_LE(value.Value(), previous);
        // Strictly greater, because a step that would reach the target is not taken. The value
        // closes in on -3 without being set to it.
        ASSERT_GT(value.Value(), -3.0f);
        previous = value.Value();
    }
    EXPECT_NEAR(value.Value(), -3.0f, 0.05f);
}

TEST(SmoothValueTest, ZeroSpeedOrNoGapNeverMovesButForceJumps) {
    SmoothValue still(1.0f, 50.0f);
    still.SetSpeed(0.0f);
    still.Update(0.02f);
    EXPECT_EQ(still.Value(), 1.0f);
    // Sets the value and the target together, so no gap is left for a later Update to close.
    still.Force(7.0f);
    EXPECT_EQ(still.Value(), 7.0f);
    EXPECT_EQ(still.Target(), 7.0f);

    SmoothValue settled(4.0f, 4.0f);
    settled.Update(0.02f);
    EXPECT_EQ(settled.Value(), 4.0f);
}

// --- Easing curves ----------------------------------------------------------------------------

float PowerIn(float p, int n) {
    return std::pow(p, static_cast<float>(n));
}
float PowerOut(float p, int n) {
    return 1.0f - std::pow(1.0f - p, static_cast<float>(n));
}
float PowerInOut(float p, int n) {
    // The first half is the ease-in curve at half size, the second its mirror image. For p = 0.75
    // and n = 2 this gives 1 - 0.5^2 / 2 = 0.875.
    return 2.0f * p < 1.0f ? std::pow(2.0f * p, static_cast<float>(n)) / 2.0f
                           : 1.0f - std::pow(2.0f - 2.0f * p, static_cast<float>(n)) / 2.0f;
}

struct CurveCase {
    TweenScaleFunc func;
    FuncEase ease;
    // A plain function pointer, so the power formulas need their exponent fixed at compile time.
    // The In, Out and InOut templates do that.
    float (*expected)(float);
    // Becomes part of the test's name. GoogleTest accepts only letters, digits and underscores
    // there and needs each name to be unique, hence FamilyMinus1 rather than a minus sign.
    const char* name;
};

template <int N>
float In(float p) {
    return PowerIn(p, N);
}
template <int N>
float Out(float p) {
    return PowerOut(p, N);
}
template <int N>
float InOut(float p) {
    return PowerInOut(p, N);
}
float Identity(float p) {
    return p;
}
float SineIn(float p) {
    return 1.0f - std::cos(p * Pi / 2.0f);
}
float SineOut(float p) {
    return std::sin(p * Pi / 2.0f);
}
float SineInOut(float p) {
    return (1.0f - std::cos(Pi * p)) / 2.0f;
}

class GetFuncTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(GetFuncTest, FollowsTheFormulaInsideAndOutsideZeroToOne) {
    const CurveCase& c = GetParam();
    const EaseFunction f = GetFunc(c.func, c.ease);
    ASSERT_NE(f, nullptr);
    EXPECT_NEAR(f(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(f(1.0f), 1.0f, 1e-6f);
    // The points -0.5 and 1.5 show that the input is not clamped: Quadratic ease-in at 1.5 must
    // give 2.25, not 1.
    for (float p : {-0.5f, 0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 1.5f}) {
        // The tolerance is absolute up to a magnitude of 1 and relative above it. Octic ease-in at
        // 1.5 is about 25.6, where a fixed 1e-4 would be too strict for float.
        EXPECT_NEAR(f(p), c.expected(p), 1e-4f * std::max(1.0f, std::fabs(c.expected(p)))) << "p = " << p;
    }
}

// Covers seven families in three directions, then the fallbacks. Octic is 6, so family 7 lies just
// past the last value tested here and -1 lies below the first.
INSTANTIATE_TEST_SUITE_P(
    AllCurves, GetFuncTest,
    ::testing::Values(CurveCase{TweenScaleFunc::Linear, FuncEase::EaseIn, &Identity, "LinearIn"},
                      CurveCase{TweenScaleFunc::Linear, FuncEase::EaseOut, &Identity, "LinearOut"},
                      CurveCase{TweenScaleFunc::Linear, FuncEase::EaseInOut, &Identity, "LinearInOut"},
                      CurveCase{TweenScaleFunc::Sine, FuncEase::EaseIn, &SineIn, "SineIn"},
                      CurveCase{TweenScaleFunc::Sine, FuncEase::EaseOut, &SineOut, "SineOut"},
                      CurveCase{TweenScaleFunc::Sine, FuncEase::EaseInOut, &SineInOut, "SineInOut"},
                      CurveCase{TweenScaleFunc::Quadratic, FuncEase::EaseIn, &In<2>, "QuadraticIn"},
                      CurveCase{TweenScaleFunc::Quadratic, FuncEase::EaseOut, &Out<2>, "QuadraticOut"},
                      CurveCase{TweenScaleFunc::Quadratic, FuncEase::EaseInOut, &InOut<2>, "QuadraticInOut"},
                      CurveCase{TweenScaleFunc::Cubic, FuncEase::EaseIn, &In<3>, "CubicIn"},
                      CurveCase{TweenScaleFunc::Cubic, FuncEase::EaseOut, &Out<3>, "CubicOut"},
                      CurveCase{TweenScaleFunc::Cubic, FuncEase::EaseInOut, &InOut<3>, "CubicInOut"},
                      CurveCase{TweenScaleFunc::Quartic, FuncEase::EaseIn, &In<4>, "QuarticIn"},
                      CurveCase{TweenScaleFunc::Quartic, FuncEase::EaseOut, &Out<4>, "QuarticOut"},
                      CurveCase{TweenScaleFunc::Quartic, FuncEase::EaseInOut, &InOut<4>, "QuarticInOut"},
                      CurveCase{TweenScaleFunc::Quintic, FuncEase::EaseIn, &In<5>, "QuinticIn"},
                      CurveCase{TweenScaleFunc::Quintic, FuncEase::EaseOut, &Out<5>, "QuinticOut"},
                      CurveCase{TweenScaleFunc::Quintic, FuncEase::EaseInOut, &InOut<5>, "QuinticInOut"},
                      CurveCase{TweenScaleFunc::Octic, FuncEase::EaseIn, &In<8>, "OcticIn"},
                      CurveCase{TweenScaleFunc::Octic, FuncEase::EaseOut, &Out<8>, "OcticOut"},
                      CurveCase{TweenScaleFunc::Octic, FuncEase::EaseInOut, &InOut<8>, "OcticInOut"},
                      // Out-of-range values: unknown family is linear, unknown direction in-out.
                      CurveCase{static_cast<TweenScaleFunc>(7), FuncEase::EaseIn, &Identity, "Family7"},
                      CurveCase{static_cast<TweenScaleFunc>(-1), FuncEase::EaseOut, &Identity,
                                "FamilyMinus1"},
                      CurveCase{TweenScaleFunc::Cubic, static_cast<FuncEase>(3), &InOut<3>, "Ease3"}),
    [](const ::testing::TestParamInfo<CurveCase>& param) { return std::string(param.param.name); });

TEST(GetFuncValuesTest, KnownPoints) {
    const EaseFunction quadInOut = GetFunc(TweenScaleFunc::Quadratic, FuncEase::EaseInOut);
    // (2 * 0.25)^2 / 2 = 0.125, and the point mirrored about the middle gives 1 - 0.125 = 0.875.
    EXPECT_FLOAT_EQ(quadInOut(0.25f), 0.125f);
    EXPECT_FLOAT_EQ(quadInOut(0.75f), 0.875f);
    // 0.5^8 is 1/256, and sin(pi/6) in the next check is 0.5.
    EXPECT_FLOAT_EQ(GetFunc(TweenScaleFunc::Octic, FuncEase::EaseIn)(0.5f), 1.0f / 256.0f);
    EXPECT_FLOAT_EQ(GetFunc(TweenScaleFunc::Sine, FuncEase::EaseOut)(1.0f / 3.0f), 0.5f);
}

TEST(GetFuncValuesTest, DirectionsAreDistinctAndSharedAcrossCalls) {
    const EaseFunction in = GetFunc(TweenScaleFunc::Quartic, FuncEase::EaseIn);
    // Compares function pointers: asking twice must return the same function, so callers can test
    // curves for equality.
    EXPECT_EQ(in, GetFunc(TweenScaleFunc::Quartic, FuncEase::EaseIn));
    EXPECT_NE(in, GetFunc(TweenScaleFunc::Quartic, FuncEase::EaseOut));
    EXPECT_NE(in, GetFunc(TweenScaleFunc::Quintic, FuncEase::EaseIn));
    // Ease-in starts below the straight line and ease-out above it: 0.3^4 is 0.0081, while 1 -
    // 0.7^4 is about 0.76.
    EXPECT_LT(in(0.3f), 0.3f);
    EXPECT_GT(GetFunc(TweenScaleFunc::Quartic, FuncEase::EaseOut)(0.3f), 0.3f);
}

TEST(EasingEnumTest, WrittenByMemberName) {
    EXPECT_EQ(Platform::EnumName(TweenScaleFunc::Octic), "Octic");
    EXPECT_EQ(Platform::EnumName(TweenScaleFunc::Linear), "Linear");
    EXPECT_EQ(Platform::EnumParse<TweenScaleFunc>("Quintic"), TweenScaleFunc::Quintic);
    // Fixes the number behind the name, so inserting or reordering members fails here. EaseInOut
    // is likewise held at 0 below.
    EXPECT_EQ(static_cast<int>(*Platform::EnumParse<TweenScaleFunc>("Octic")), 6);
    EXPECT_EQ(Platform::EnumName(FuncEase::EaseOut), "EaseOut");
    EXPECT_EQ(static_cast<int>(*Platform::EnumParse<FuncEase>("EaseInOut")), 0);
    // An unknown name gives an empty optional, so a parse result must be checked before it is
    // dereferenced.
    EXPECT_FALSE(Platform::EnumParse<FuncEase>("EaseSideways").has_value());
}

} // namespace
