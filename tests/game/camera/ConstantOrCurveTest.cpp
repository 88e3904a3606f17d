/*
 * Samples a value that is either fixed or read from a keyed curve, and compares each sample with a
 * figure worked out by hand. One table covers the inside of the curves, both ends, an empty key
 * list and a time that is not a number. A second test feeds keys in the wrong order and asks only
 * for finite results.
 */
#include "camera/ConstantOrCurve.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Quorvane::ConstantOrCurve;
using Key = ConstantOrCurve::Key;

TEST(ConstantOrCurveTest, EvaluatesConstantsAndCurvesAndHoldsTheEnds) {
    const ConstantOrCurve constant = ConstantOrCurve::Constant(0.25f);
    const ConstantOrCurve straight = ConstantOrCurve::Linear01();
    // Flat tangents: the smooth step 3t^2 - 2t^3 between the keys.
    const ConstantOrCurve eased =
        ConstantOrCurve::Curve({Key{0.0f, 1.0f, 0.0f, 0.0f}, Key{2.0f, 3.0f, 0.0f, 0.0f}});
    const ConstantOrCurve noKeys = ConstantOrCurve::Curve({});
    struct Case {
        const char* name;
        const ConstantOrCurve& curve;
        float time;
        // The eased quarter as an example: time 0.5 of a 2 second span is t = 0.25, the smooth
        // step gives 3/16 - 2/64 = 0.15625, and the rise of 2 from 1 makes 1.3125.
        float expected;
    } const cases[] = {
        {"constant", constant, 0.7f, 0.25f},
        {"constant anywhere", constant, -3.0f, 0.25f},
        {"straight middle", straight, 0.3f, 0.3f},
        {"straight before the first key", straight, -1.0f, 0.0f},
        {"straight beyond the last key", straight, 1.6f, 1.0f},
        {"eased quarter", eased, 0.5f, 1.0f + 2.0f * (3.0f / 16.0f - 2.0f / 64.0f)},
        {"eased middle", eased, 1.0f, 2.0f},
        {"no keys read as the constant", noKeys, 0.5f, 0.0f},
        {"a time that is not a number holds the start", straight, std::numeric_limits<float>::quiet_NaN(),
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
    }
}

TEST(ConstantOrCurveTest, KeysOutOfOrderGiveANumberNotACrash) {
    const ConstantOrCurve muddled =
        ConstantOrCurve::Curve({Key{0.0f, 0.0f, 1.0f, 1.0f}, Key{1.0f, 1.0f, 0.0f, 0.0f},
                                Key{0.5f, 4.0f, 0.0f, 0.0f}, Key{0.5f, 2.0f, 0.0f, 0.0f}});
    // Steps of 0.125 are exact in binary, so the loop lands precisely on the key times 0, 0.5 and
    // 1, including the doubled key at 0.5.
    for (float t = -0.5f; t <= 1.5f; t += 0.125f) {
        EXPECT_TRUE(std::isfinite(muddled.Evaluate(t))) << t;
    }
}

} // namespace
