#pragma once

#include "app/CommandLine.h"

namespace Quorvane {

// Plays the game in a resizable SDL2 window (portrait 720 x 1280 at first) with an OpenGL 3.3 core
// context, stepping one frame per display refresh. The mouse and fingers feed the input layer;
// losing focus or minimising pauses the application; Space brakes, F12 saves a screenshot into the
// data folder. Advertisements show as a skippable overlay.
// With --capture FILE the frames step by the fixed frame time instead of the wall clock and the
// last one is written to FILE (a reproducible picture of frame N with --frames N).
class WindowRunner {
public:
    static constexpr int DefaultWidth = 720;
    static constexpr int DefaultHeight = 1280;
    // Seconds an advertisement plays in the window unless skipped.
    static constexpr float AdSeconds = 3.0f;

    explicit WindowRunner(const CommandLine& options) : _options(options) {}
    // 0 when the player closed the window (or the frames ran out); non-zero with a message on
    // standard error when no window or GL context could be made or the assets are broken.
    int Run();

private:
    const CommandLine& _options;
};

} // namespace Quorvane
