/*
 * Feeds pointer, touch and key calls into the static Input and Keyboard and checks which of them
 * an observer is told about. Log turns each report into one line of text, so a test compares a
 * whole sequence at once. The observer and the input state outlive a single test, so the fixture
 * installs the log in SetUp and clears both in TearDown.
 */
#include "platform/input/InputObserver.h"

#include "platform/core/SessionState.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Platform {
namespace {

class Log final : public InputObserver {
public:
    std::vector<std::string> lines;
    void Reported(Report report, int id, const Vector2& value) override {
        // Writes the report name, the id and x cut to a whole number; y is left out.
        lines.push_back(std::string(Name(report)) + " " + std::to_string(id) + " " +
                        std::to_string(static_cast<int>(value.x)));
    }
};

class InputObserverTest : public testing::Test {
protected:
    Log log;
    void SetUp() override {
        Keyboard::SetPresent(true);
        InputObserver::Set(&log);
    }
    void TearDown() override {
        // Log is a member of the fixture, so it has to be unregistered before the fixture is
        // destroyed.
        InputObserver::Set(nullptr);
        SessionState::ResetAll(); // no engine here to end the session
    }
};

// What is heard is what took effect, once each: feeding it back gives the same input state.
TEST_F(InputObserverTest, EveryReportIsHeardOnceAsItTookEffect) {
    Input::PointerDown({10, 0});
    Input::PointerDown({12, 0}); // already down: a move
    Input::PointerUp({14, 0});
    Input::PointerUp({15, 0});    // not down: ignored
    Input::MoveTouch(3, {20, 0}); // unknown: begins
    Input::MoveTouch(3, {21, 0});
    Input::EndTouch(3, {22, 0});
    Keyboard::KeyDown(Keyboard::Key::Left);
    Keyboard::KeyUp(Keyboard::Key::Left);
    // Left is already up, so taking the keyboard away has no key to release and adds no line.
    Keyboard::SetPresent(false);
    Keyboard::KeyDown(Keyboard::Key::Right); // no keyboard: nothing
    EXPECT_EQ(log.lines, (std::vector<std::string>{"pointer_down -1 10", "pointer_move -1 12",
                                                   "pointer_up -1 14", "touch_begin 3 20", "touch_move 3 21",
                                                   "touch_end 3 22", "key_down 2 0", "key_up 2 0"}));
}

TEST_F(InputObserverTest, ACapturedPointerChangesNothingAndIsNotHeard) {
    std::vector<PointerEvent> captured;
    Input::CapturePointer(&captured);
    Input::PointerDown({10, 0});
    Input::PointerMove({30, 0});
    Input::CapturePointer(nullptr);
    ASSERT_EQ(captured.size(), 2u);
    EXPECT_EQ(captured[1].position.x, 30.0f);
    EXPECT_TRUE(log.lines.empty());
    Input::BeginPointerFrame();
    EXPECT_TRUE(Input::PointerEvents().empty());
    EXPECT_FALSE(Input::PointerPressed());
    // Input never saw the captured press as down, so this release is ignored like any other
    // without a press.
    Input::PointerUp({30, 0});
    EXPECT_TRUE(log.lines.empty()) << "the captured press never went down";
}

} // namespace
} // namespace Platform
