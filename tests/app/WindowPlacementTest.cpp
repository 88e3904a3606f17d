/*
 * Checks how the window's size is worked out from the display's usable area and how it is kept
 * between runs. FitPortrait gives the size when nothing is remembered, Choose weighs a remembered
 * state against the display, and Save and Load carry that state through a file. The sizing tests
 * only compare numbers; the file tests use a temporary folder.
 */
#include "app/WindowPlacement.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using Quorvane::WindowPlacement;
using State = WindowPlacement::State;

// The usable area goes in and the second pair is the expected window. The name becomes part of the
// test's name, so it must be unique and alphanumeric.
struct FitCase {
    const char* name;
    int usableWidth, usableHeight;
    int width, height;
};

class FitPortrait : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitPortrait, APortraitWindowOfNineBySixteenInsideTheUsableArea) {
    const FitCase& c = GetParam();
    const State state = WindowPlacement::FitPortrait(c.usableWidth, c.usableHeight);
    EXPECT_EQ(state.Width, c.width);
    EXPECT_EQ(state.Height, c.height);
    EXPECT_FALSE(state.Fullscreen);
    // Below MinHeight the window may be larger than the area, as with 101 x 180 in 100 x 100.
    if (c.usableHeight >= WindowPlacement::MinHeight) {
        EXPECT_LE(state.Width, c.usableWidth);
        EXPECT_LE(state.Height, c.usableHeight);
    }
}

// The deciding side takes 90 % and the other follows at 9:16, rounded down: 1050 gives 945, and
// 945 * 9 / 16 = 531.56 gives 531. By width, 400 gives 360 and then 640.
INSTANTIATE_TEST_SUITE_P(Displays, FitPortrait,
                         ::testing::Values(
                             // A 1920 x 1080 screen with a 30-point panel: the height decides.
                             FitCase{"FullHdLandscape", 1920, 1050, 531, 945},
                             // A portrait display: the width would allow more, the height decides again.
                             FitCase{"FullHdPortrait", 1080, 1890, 956, 1701},
                             // A narrow area: the width decides.
                             FitCase{"Narrow", 400, 1200, 360, 640},
                             // Too small for anything: the smallest window still opens.
                             FitCase{"Tiny", 100, 100, 101, 180}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(WindowPlacementChoose, TheRememberedSizeWinsButStillFitsTheDisplay) {
    EXPECT_EQ(WindowPlacement::Choose(std::nullopt, 1920, 1050), (State{531, 945, false}));
    EXPECT_EQ(WindowPlacement::Choose(State{1280, 720, false}, 1920, 1050), (State{1280, 720, false}))
        << "a landscape window the player made stays landscape";
    // The size comes down to the whole usable area, not to 90 % of it, and Fullscreen is kept.
    EXPECT_EQ(WindowPlacement::Choose(State{2560, 1400, true}, 1920, 1050), (State{1920, 1050, true}))
        << "a smaller display than last time";
    // One side too small is enough to drop the size, though 900 would fit.
    EXPECT_EQ(WindowPlacement::Choose(State{40, 900, false}, 1920, 1050), (State{531, 945, false}))
        << "a window too small to use is not opened again";
    // Only the size falls back; the remembered Fullscreen survives.
    EXPECT_EQ(WindowPlacement::Choose(State{0, 0, true}, 1920, 1050), (State{531, 945, true}));
}

class WindowPlacementFile : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folder.
    WindowPlacementFile()
        : folder(fs::temp_directory_path() / ("quorvane-placement-" + std::to_string(::getpid()))) {
        fs::create_directories(folder);
    }
    ~WindowPlacementFile() override { fs::remove_all(folder); }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // Load reads it.
    void Write(const std::string& text) { std::ofstream(file) << text; }

    // Must stay above file, whose initialiser uses it.
    fs::path folder;
    fs::path file = folder / WindowPlacement::FileName;
};

TEST_F(WindowPlacementFile, WhatIsSavedIsLoadedAndNothingSavedIsNoError) {
    std::string error;
    EXPECT_FALSE(WindowPlacement::Load(file, error).has_value());
    EXPECT_EQ(error, "") << "the first run remembers nothing yet";
    ASSERT_TRUE(WindowPlacement::Save(file, State{1280, 720, true}, error)) << error;
    const std::optional<State> loaded = WindowPlacement::Load(file, error);
    ASSERT_TRUE(loaded.has_value()) << error;
    EXPECT_EQ(*loaded, (State{1280, 720, true}));
}

TEST_F(WindowPlacementFile, ADamagedFileIsNamedInTheError) {
    // JSON cut short, an array in place of an object, and text where a number belongs.
    for (const char* text : {"{\"Width\": 12", "[1, 2]", "{\"Width\": \"wide\"}"}) {
        SCOPED_TRACE(text);
        Write(text);
        std::string error;
        EXPECT_FALSE(WindowPlacement::Load(file, error).has_value());
        EXPECT_NE(error.find(WindowPlacement::FileName), std::string::npos) << error;
    }
}

} // namespace
