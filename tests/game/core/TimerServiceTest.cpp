/*
 * Checks TimerService as a countdown in whole 100 ns units: Start arms it with the full time,
 * Update takes a frame's seconds off, and Expired holds when an armed count is at zero or below.
 * Stop disarms without halting the count.
 */
#include "core/TimerService.h"

#include <gtest/gtest.h>

namespace {
using Quorvane::Services::TimerService;
using Duration = TimerService::Duration;

TEST(TimerServiceTest, SecondsBecomeTruncatedHundredNanosecondUnits) {
    // 1.5e-7 s is 1.5 units and truncates toward zero: 1, and -1 rather than -2 for the negative.
    const struct {
        float seconds;
        std::int64_t ticks;
    } cases[] = {
        {35.0f, 350'000'000}, {0.02f, 200'000}, {1.5e-7f, 1}, {-1.5e-7f, -1}, {0.0f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimerService::FromSeconds(c.seconds).count(), c.ticks) << c.seconds << " s";
    }
}

TEST(TimerServiceTest, ExpiresWhenThirtyFiveSecondsOfFramesHaveBeenCounted) {
    TimerService timer;
    EXPECT_FALSE(timer.Expired()) << "disarmed at first, although no time is left";
    timer.Start(35.0f);
    EXPECT_TRUE(timer.Active());
    // The integer count leaves 350'000'000 - 1749 * 200'000 = 200'000 units, so the next frame
    // lands on exactly zero; summed floats could miss it.
    for (int frame = 0; frame < 1749; ++frame) {
        timer.Update(0.02f);
    }
    EXPECT_FALSE(timer.Expired());
    EXPECT_EQ(timer.TimeLeft(), TimerService::FromSeconds(0.02f));
    timer.Update(0.02f);
    EXPECT_TRUE(timer.Expired()) << "0 seconds left counts as run out";
    timer.Update(0.02f);
    EXPECT_LT(timer.TimeLeft(), Duration::zero());
    EXPECT_TRUE(timer.Expired());
}

TEST(TimerServiceTest, StopDisarmsAndTheCountGoesOn) {
    TimerService timer;
    timer.Start(0.04f);
    timer.Stop();
    timer.Update(0.1f);
    EXPECT_FALSE(timer.Active());
    EXPECT_FALSE(timer.Expired()) << "a stopped countdown never fires";
    EXPECT_EQ(timer.TimeLeft(), TimerService::FromSeconds(0.04f) - TimerService::FromSeconds(0.1f));

    timer.Start(1.0f);
    EXPECT_TRUE(timer.Active());
    EXPECT_EQ(timer.TimeLeft(), TimerService::FromSeconds(1.0f)) << "a new start rearms with the full time";
}

} // namespace
