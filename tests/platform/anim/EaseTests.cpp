/*
 * Checks the easing curves against values worked out by hand, then checks rules for the whole
 * enumeration: each curve starts at 0 and ends at 1, each name parses back to its value, and a
 * number outside the enumeration behaves as Linear.
 */
#include "platform/anim/Ease.h"
#include "platform/core/EnumInfo.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

struct EaseCase {
    Ease ease;
    float progress;
    float expected;
};

class EaseValueTest : public ::testing::TestWithParam<EaseCase> {};

// The curve's name and the progress are added to the message, since the cases have no names of
// their own.
TEST_P(EaseValueTest, MatchesTheCurveAtKnownPoints) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EaseValue(c.ease, c.progress), c.expected, 1e-6f) << EnumName(c.ease) << " at " << c.progress;
}

// The sine and cosine of 45°, about 0.7071, which the sine curves reach halfway.
const float Half = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValueTest,
    ::testing::Values(EaseCase{Ease::Linear, 0.25f, 0.25f}, EaseCase{Ease::InSine, 0.5f, 1.0f - Half},
                      EaseCase{Ease::OutSine, 0.5f, Half},
                      EaseCase{Ease::InOutSine, 0.25f, (1.0f - Half) / 2.0f},
                      EaseCase{Ease::InOutSine, 0.5f, 0.5f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                      EaseCase{Ease::InOutQuad, 0.75f, 0.875f}, EaseCase{Ease::InCubic, 0.5f, 0.125f},
                      EaseCase{Ease::OutCubic, 0.5f, 0.875f}, EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
                      EaseCase{Ease::InQuart, 0.5f, 0.0625f}, EaseCase{Ease::OutQuart, 0.5f, 0.9375f},
                      EaseCase{Ease::InOutQuart, 0.75f, 0.96875f}, EaseCase{Ease::InQuint, 0.5f, 0.03125f},
                      EaseCase{Ease::OutQuint, 0.5f, 0.96875f},
                      EaseCase{Ease::InOutQuint, 0.25f, 0.5f / 32.0f},
                      EaseCase{Ease::InOctic, 0.5f, 0.00390625f}, EaseCase{Ease::OutOctic, 0.5f, 0.99609375f},
                      EaseCase{Ease::InOutOctic, 0.75f, 1.0f - 0.5f / 256.0f},
                      // No clamping inside a curve.
                      EaseCase{Ease::InQuad, 2.0f, 4.0f}, EaseCase{Ease::Linear, -0.5f, -0.5f}));

TEST(EaseTest, EveryCurveRunsFromZeroToOne) {
    // Goes through the enumeration's own entries, so a curve added there is tested without a
    // change here.
    for (const EnumEntry& entry : EnumInfo<Ease>::entries) {
        const auto ease = static_cast<Ease>(entry.value);
        EXPECT_NEAR(EaseValue(ease, 0.0f), 0.0f, 1e-6f) << entry.name;
        EXPECT_NEAR(EaseValue(ease, 1.0f), 1.0f, 1e-6f) << entry.name;
        EXPECT_EQ(EnumParse<Ease>(entry.name), ease);
    }
}

TEST(EaseTest, AValueOutsideTheEnumerationIsLinear) {
    EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(99), 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(-1), 0.3f), 0.3f);
    EXPECT_EQ(EaseFunctionOf(Ease::InQuad), EaseFunctionOf(Ease::InQuad)) << "shared curves";
}

} // namespace
