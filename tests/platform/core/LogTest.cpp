/*
 * Checks that the default log sink writes info lines to stderr and drops debug lines, while a
 * replacement sink still receives them.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Debug lines are for a developer's own sink: a player's console never shows them.
TEST(LogTest, TheDefaultSinkLeavesDebugLinesOut) {
    testing::internal::CaptureStderr();
    Platform::Log::Debug("a late request was dropped");
    Platform::Log::Info("Lose");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] Lose\n");

    std::string seen;
    const Platform::Log::Sink previous = Platform::Log::SetSink(
        [&](Platform::LogLevel level, std::string_view message, const Platform::Object*) {
            if (level == Platform::LogLevel::Debug) {
                seen = message;
            }
        });
    Platform::Log::Debug("a late request was dropped");
    // The lambda refers to the local seen, so the previous sink must be back before the test
    // returns.
    Platform::Log::SetSink(previous);
    EXPECT_EQ(seen, "a late request was dropped");
}

} // namespace
