#pragma once

#include "platform/input/Keyboard.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quorvane {

// What the player or a script asked for on the command line.
struct CommandLine {
    bool version = false;
    bool headless = false;
    int frames = 0; // stop after this many frames (0: run until the game ends or the window closes)
    float frameTime = 1.0f / 60.0f;
    std::string capture; // window: write the last frame to this PNG; frames then step by frameTime
    // window with the automatic player: write start.png, midrun.png, win.png and lose.png here (the
    // first of each moment); frames then step by frameTime
    std::string captureDir;
    // window: open at this size in points instead of the remembered or fitted one ("720x1280")
    std::optional<std::pair<int, int>> windowSize;
    // window and headless: keys pressed at frames ("F1@1": F1 goes down at frame 1 and up after it), for
    // captures
    struct KeyPress {
        Platform::Keyboard::Key key;
        int frame;
    };
    std::vector<KeyPress> presses;
    // Puts the keys pressed at `frame` down (before its step) or up again (after it).
    void PressKeys(int frame, bool down) const;
    std::string assetsDir; // empty: the build's assets folder or QUORVANE_ASSETS_DIR
    std::string dataDir;   // empty: QUORVANE_DATA_DIR or the per-user folder
    std::optional<std::int32_t> seed;
    std::string level; // start from this level scene (its launcher brings the main scene)
    std::string skin;  // wear this skin once the main scene is up
    bool autoplay = false;
    std::string autoplayMode; // "" plays; "idle" never steers; "keys" plays with the keyboard
    int levels = 0;           // headless autoplay: stop after this many finished runs
    std::string record;       // write the session's input here (a recording)
    std::string replay;       // play this recording back instead of reading the player's input
    bool audio = false;       // headless: play sound through the audio device (the window always does)
    bool bake = false;
    std::vector<std::string> bakeFiles; // `bake FILE...`: level scene files under the assets folder
    bool levelsReport = false;          // `levels-report`: play every level with the automatic players
    int reportSeeds = 20;               // levels-report: human-like runs per level, one per seed
    std::int32_t reportFirstSeed = 1;
    std::vector<std::string> reportLevels; // levels-report --only: these levels instead of all

    // Parses argv; on --help or an error returns an exit code to leave with.
    std::optional<int> Parse(int argc, char** argv);
    // The assets folder to use, following the rule above.
    std::string ResolveAssetsDir() const;
};

} // namespace Quorvane
