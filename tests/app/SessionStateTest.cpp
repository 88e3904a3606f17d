/*
 * Checks that creating and destroying a game session each put process-wide state back to its
 * start-up values. A table pairs an action that changes a piece of state with a check that it is
 * back, and both tests work from that table. One dirties everything before the session is created
 * and again before it is destroyed; the other compares the table's names with the registered ones,
 * so that the table stays complete.
 */
#include "platform/core/SessionState.h"

#include "core/MainSceneLauncher.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"
#include "platform/input/InputDevice.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Screen.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/ShaderGlobals.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {
using namespace Platform;

// Every piece of process-wide state a game session changes: how to dirty it and how to tell it is
// back at its start-up value.
struct Piece {
    // Has to be spelled exactly as the state is registered, because the coverage test compares the
    // two.
    const char* name;
    std::function<void()> dirty;
    // May itself change state: the Random check takes a number from the stream, so it holds only
    // once after each reset.
    std::function<bool()> clean;
};

std::uint32_t FirstDrawOfSeedZero() {
    Random::InitState(0);
    return Random::NextUInt();
}

std::vector<Piece> Pieces() {
    // Drawn once, up front, and captured by value, as the check runs after this function has
    // returned. It leaves Random seeded with 0 and one number further on, so build the table
    // before dirtying anything.
    const std::uint32_t seedZero = FirstDrawOfSeedZero();
    return {
        {"Time", [] { Time::SetTimeScale(0.0f); },
         [] { return Time::TimeScale() == 1.0f && Time::FrameCount() == 0; }},
        {"Random",
         [] {
             // The session seed and the running stream are separate values, so both are changed
             // here and both are checked.
             Random::SetSessionSeed(5);
             Random::InitState(77);
         },
         [seedZero] { return Random::SessionSeed() == 0 && Random::NextUInt() == seedZero; }},
        {"Input",
         [] {
             // The touch is begun and never ended, so it is still counted until a reset removes
             // it.
             Input::BeginTouch(3, {1.0f, 2.0f});
         },
         [] { return Input::TouchCount() == 0; }},
        {"Keyboard", [] { Keyboard::SetPresent(true); }, [] { return !Keyboard::IsPresent(); }},
        {"Gamepad", [] { Gamepad::SetConnected(1); }, [] { return !Gamepad::Connected(); }},
        {"InputDevice", [] { InputDevice::Used(InputDevice::Kind::Keyboard); },
         [] { return InputDevice::Last() == InputDevice::Kind::Pointer; }},
        {"Screen", [] { Screen::SetSize(100, 200); }, [] { return Screen::Width() == Screen::DefaultWidth; }},
        {"RenderSettings", [] { RenderSettings::Current().fog = false; },
         [] { return RenderSettings::Current().fog; }},
        {"ShaderGlobals", [] { ShaderGlobals::SetGlobalFloat("_Bend", 0.5f); },
         [] { return ShaderGlobals::GetGlobalFloat("_Bend") == 0.0f; }},
        {"ScreenCapture", [] { ScreenCapture::CaptureScreenshot("left.png"); },
         [] { return !ScreenCapture::HasRequest(); }},
        {"MainSceneLauncher", [] { Quorvane::MainSceneLauncher::SetActiveForTests(true); },
         [] { return !Quorvane::MainSceneLauncher::Active(); }},
    };
}

void Dirty(const std::vector<Piece>& pieces) {
    for (const Piece& piece : pieces) {
        piece.dirty();
        // Proves that the check can see the change. A check that was true all along would pass
        // after the reset as well and show nothing.
        ASSERT_FALSE(piece.clean()) << piece.name << ": dirtying it changed nothing";
    }
}

void ExpectClean(const std::vector<Piece>& pieces, const char* when) {
    // Carries on after a failure, so one run names every piece that was not reset.
    for (const Piece& piece : pieces) {
        EXPECT_TRUE(piece.clean()) << piece.name << " is not back at its start-up value " << when;
    }
}

TEST(SessionStateTest, AGameSessionStartsAndEndsWithEveryProcessWideStateClean) {
    const std::vector<Piece> pieces = Pieces();
    Dirty(pieces);
    // The optional lets the test choose the moment of creation and of destruction, with checks
    // between them.
    std::optional<Testing::TestWorld> world;
    world.emplace();
    ExpectClean(pieces, "when the engine is created");
    // Creation has just reset everything, so without dirtying it again the check after destruction
    // would pass even if destruction reset nothing.
    Dirty(pieces);
    world.reset();
    ExpectClean(pieces, "when the engine is destroyed");
}

TEST(SessionStateTest, EveryRegisteredStateIsCoveredHere) {
    // A new registration needs its row above, so that what it resets is checked.
    std::vector<std::string> registered;
    for (const std::string_view name : SessionState::Names()) {
        registered.emplace_back(name);
    }
    std::vector<std::string> covered;
    for (const Piece& piece : Pieces()) {
        covered.emplace_back(piece.name);
    }
    // Registration order need not match the table's order. After sorting, equality fails both for
    // a registered state without a row and for a row that nothing registers.
    std::sort(registered.begin(), registered.end());
    std::sort(covered.begin(), covered.end());
    EXPECT_EQ(registered, covered);
}

} // namespace
