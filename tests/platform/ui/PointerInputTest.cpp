/*
 * Tests how Input gathers pointer reports and hands them over one frame at a time. PointerDown,
 * PointerMove and PointerUp queue a report, and BeginPointerFrame turns the queue into the frame's
 * events and updates the pressed state and the position. The fixture resets the session around
 * each test, since Input is shared by all of them.
 */
#include "UiTestScene.h"
#include "platform/core/SessionState.h"

namespace {

using namespace UiTesting;
using Platform::PointerEvent;
using Platform::PointerPhase;

class PointerInputTest : public ::testing::Test {
protected:
    // No engine here to start and end the session clean.
    void SetUp() override { Platform::SessionState::ResetAll(); }
    void TearDown() override { Platform::SessionState::ResetAll(); }

    // Keeps only the phases, so a test can compare the order of a frame's events with one list.
    static std::vector<PointerPhase> Phases() {
        std::vector<PointerPhase> phases;
        for (const PointerEvent& e : Input::PointerEvents()) {
            phases.push_back(e.phase);
        }
        return phases;
    }
};

TEST_F(PointerInputTest, ReportedEventsWaitForTheFrameThatTakesThem) {
    Input::PointerDown({10, 20});
    EXPECT_TRUE(Input::PointerEvents().empty()) << "nothing is seen before the frame begins";
    EXPECT_FALSE(Input::PointerPressed());

    Input::BeginPointerFrame();
    EXPECT_EQ(Phases(), std::vector<PointerPhase>{PointerPhase::Down});
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_EQ(Input::PointerPosition(), Vector2(10, 20));

    // A frame with no reports empties the events and the went-down flag, but the press itself
    // holds until an up arrives.
    Input::BeginPointerFrame();
    EXPECT_TRUE(Input::PointerEvents().empty());
    EXPECT_FALSE(Input::PointerWentDown()) << "only for the frame it happened in";
    EXPECT_TRUE(Input::PointerPressed());
}

TEST_F(PointerInputTest, APressAndReleaseInOneFrameAreBothSeen) {
    Input::PointerDown({10, 20});
    Input::PointerMove({15, 20});
    Input::PointerUp({30, 20});
    Input::BeginPointerFrame();
    EXPECT_EQ(Phases(),
              (std::vector<PointerPhase>{PointerPhase::Down, PointerPhase::Move, PointerPhase::Up}));
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_TRUE(Input::PointerWentUp());
    EXPECT_FALSE(Input::PointerPressed());
    EXPECT_EQ(Input::PointerPosition(), Vector2(30, 20));
}

TEST_F(PointerInputTest, RunsOfMovesKeepOnlyTheLatestAndStrayReportsAreTidied) {
    Input::PointerDown({0, 0}, 3);
    for (int i = 1; i <= 100; ++i) {
        Input::PointerMove({static_cast<float>(i), 0}, 3);
    }
    Input::PointerMove({5, 5}, 4);  // another pointer hovering
    Input::PointerDown({50, 0}, 3); // already down: a move
    Input::PointerUp({0, 0}, 9);    // never went down: ignored
    Input::BeginPointerFrame();
    const auto events = Input::PointerEvents();
    // Four events are left: the down, pointer 3's hundred moves as one at (100, 0), pointer 4's
    // move, and the second down as a move to (50, 0). Pointer 4's report stands between the two
    // moves of pointer 3, so these are not merged.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_EQ(events[1].position, Vector2(100, 0));
    EXPECT_EQ(events[2].pointerId, 4);
    EXPECT_EQ(events[3].phase, PointerPhase::Move);
    EXPECT_EQ(events[3].position, Vector2(50, 0));
    EXPECT_TRUE(Input::PointerPressed());
}

} // namespace
