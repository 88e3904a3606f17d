/*
 * Checks that pitch and volume rise in a straight line with speed across a band and stay at the
 * nearer end value outside it.
 */
#include "sound/SpeedBand.h"

#include "support/FieldSetter.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using Quorvane::SpeedBand;

SpeedBand Band(float minSpeed, float maxSpeed) {
    SpeedBand band;
    EXPECT_TRUE(Testing::SetField(band, "_minSpeed", minSpeed));
    EXPECT_TRUE(Testing::SetField(band, "_maxSpeed", maxSpeed));
    EXPECT_TRUE(Testing::SetField(band, "_minPitch", 0.7f));
    EXPECT_TRUE(Testing::SetField(band, "_maxPitch", 1.7f));
    EXPECT_TRUE(Testing::SetField(band, "_minVolume", 0.35f));
    EXPECT_TRUE(Testing::SetField(band, "_maxVolume", 0.8f));
    return band;
}

TEST(SpeedBandTest, PitchAndVolumeFollowSpeedAndHoldAtTheBandEdges) {
    const SpeedBand band = Band(2.0f, 22.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float speed;
        float pitch;
        float volume;
    };
    // At 12 the speed is (12 - 2) / (22 - 2) = 0.5 of the way up, so pitch is 0.7 + 0.5 * 1.0 =
    // 1.2 and volume is 0.35 + 0.5 * 0.45 = 0.575. A NaN speed gives the low end.
    const Case cases[] = {
        {-5.0f, 0.7f, 0.35f}, // reversing
        {0.0f, 0.7f, 0.35f},  // standing
        {2.0f, 0.7f, 0.35f},  // bottom edge
        {2.001f, 0.70005f, 0.3500225f},
        {12.0f, 1.2f, 0.575f}, // middle
        {21.999f, 1.69995f, 0.7999775f},
        {22.0f, 1.7f, 0.8f}, // top edge
        {60.0f, 1.7f, 0.8f}, // boosted far past it
        {nan, 0.7f, 0.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_NEAR(band.Pitch(c.speed), c.pitch, 1e-5f);
        EXPECT_NEAR(band.Volume(c.speed), c.volume, 1e-5f);
    }
}

TEST(SpeedBandTest, ABandWithNoWidthStepsAtItsSpeed) {
    // The second band has its maximum below its minimum and acts like one of zero width: 10 itself
    // still gives the low values, and a speed just above it gives the high ones.
    for (const SpeedBand& band : {Band(10.0f, 10.0f), Band(10.0f, 4.0f)}) {
        EXPECT_FLOAT_EQ(band.Pitch(10.0f), 0.7f);
        EXPECT_FLOAT_EQ(band.Pitch(10.01f), 1.7f);
        EXPECT_FLOAT_EQ(band.Volume(9.0f), 0.35f);
    }
}

} // namespace
