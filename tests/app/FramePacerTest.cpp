#include "app/FramePacer.h"

#include <gtest/gtest.h>

namespace Quorvane {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacerTest, UnknownRatesAreSixtyHertz) {
    EXPECT_EQ(FramePacer(0).Period(), std::chrono::nanoseconds(16'666'666));
    EXPECT_EQ(FramePacer(-5).Period(), FramePacer(60).Period());
    EXPECT_EQ(FramePacer(120).Period(), std::chrono::nanoseconds(8'333'333));
}

// Frames that end early start one period after the previous start, whatever their own length, so
// the cadence does not drift; a frame that ran past its slot lets the next start at once, and the
// cadence counts from there instead of rushing frames to catch up.
TEST(FramePacerTest, HoldsTheCadenceAndStartsAgainAfterALateFrame) {
    FramePacer pacer(100); // 10 ms
    const Clock::time_point t0 = Clock::now();
    struct Case {
        std::chrono::microseconds frameEnds; // after t0
        std::chrono::microseconds nextStarts;
    };
    const Case cases[] = {
        {0us, 0us},                                 // the first frame: no wait
        {3'000us, 10'000us},                        // a short frame waits for the refresh
        {12'000us, 20'000us}, {29'900us, 30'000us}, // just in time
        {47'000us, 47'000us},                       // late past its slot: at once
        {48'000us, 57'000us},                       // the cadence counts from the late frame
        {57'500us, 67'000us},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pacer.Next(t0 + c.frameEnds) - t0, c.nextStarts)
            << "frame ending at " << c.frameEnds.count();
    }
}

} // namespace
} // namespace Quorvane
