/*
 * Checks the two questions the static Keyboard answers: WentDown, which holds only in the frame of
 * a new press, and IsHeld, which lasts until the release. NewFrame ends the first and leaves the
 * second alone. Presses count only while a keyboard is present, so SetUp announces one, and
 * TearDown resets the shared state for the next test.
 */
#include "platform/input/Keyboard.h"

#include "platform/core/SessionState.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

class KeyboardTest : public testing::Test {
protected:
    void SetUp() override { Keyboard::SetPresent(true); }
    void TearDown() override { SessionState::ResetAll(); } // no engine here to end the session
};

TEST_F(KeyboardTest, AKeyWentDownOnlyInTheFrameItWasPressedAndIsHeldUntilReleased) {
    Keyboard::KeyDown(Keyboard::Key::F12);
    EXPECT_TRUE(Keyboard::WentDown(Keyboard::Key::F12));
    EXPECT_TRUE(Keyboard::IsHeld(Keyboard::Key::F12));
    EXPECT_FALSE(Keyboard::WentDown(Keyboard::Key::Space));

    Keyboard::NewFrame();
    Keyboard::KeyDown(Keyboard::Key::F12); // auto-repeat while held
    EXPECT_FALSE(Keyboard::WentDown(Keyboard::Key::F12));
    EXPECT_TRUE(Keyboard::IsHeld(Keyboard::Key::F12));

    Keyboard::KeyUp(Keyboard::Key::F12);
    Keyboard::NewFrame();
    EXPECT_FALSE(Keyboard::IsHeld(Keyboard::Key::F12));
    // KeyUp ended the hold, so this counts as a new press, unlike the repeat above.
    Keyboard::KeyDown(Keyboard::Key::F12);
    EXPECT_TRUE(Keyboard::WentDown(Keyboard::Key::F12)) << "pressed again after a release";
}

TEST_F(KeyboardTest, WithoutAKeyboardNothingIsEverHeld) {
    Keyboard::KeyDown(Keyboard::Key::Space);
    Keyboard::SetPresent(false);
    EXPECT_FALSE(Keyboard::IsHeld(Keyboard::Key::Space)) << "unplugging releases every key";
    Keyboard::KeyDown(Keyboard::Key::Space);
    EXPECT_FALSE(Keyboard::IsHeld(Keyboard::Key::Space));
    EXPECT_FALSE(Keyboard::WentDown(Keyboard::Key::Space));
}

} // namespace
} // namespace Platform
