/*
 * Checks the single pending screenshot request: a newer one replaces an older one, taking it
 * empties the slot, and a refused name leaves nothing pending.
 */
#include "platform/render/ScreenCapture.h"

#include "platform/render/Screenshot.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

TEST(ScreenCapture, TheLatestRequestIsTakenOnce) {
    EXPECT_TRUE(ScreenCapture::CaptureScreenshot("first.png"));
    EXPECT_TRUE(ScreenCapture::CaptureScreenshot(Screenshot::FileName(0)));
    EXPECT_EQ(ScreenCapture::TakeRequest(), Screenshot::FileName(0));
    EXPECT_FALSE(ScreenCapture::TakeRequest().has_value());
}

TEST(ScreenCapture, NamesThatWouldBecomePathsAreRefused) {
    for (const char* name : {"", "..", "shots/screen.png", "../screen.png", "C:\\screen.png"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ScreenCapture::CaptureScreenshot(name));
        // The request is static state, so one left behind by another test would also fail here.
        EXPECT_FALSE(ScreenCapture::HasRequest());
    }
}

} // namespace
} // namespace Platform
