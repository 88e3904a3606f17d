#pragma once

#include "platform/math/Math.h"

namespace Platform {

// The size of the screen (the window's drawable area) in pixels, as pointer positions count them.
// The window sets it; headless runs and tests keep the portrait default unless they say otherwise.
class Screen {
public:
    static constexpr int DefaultWidth = 720;
    static constexpr int DefaultHeight = 1280;

    static int Width();
    static int Height();
    static Vector2 Size();
    // A size that is not positive on both axes is refused with an error; the old size stays.
    static void SetSize(int width, int height);
    // Back to 720 x 1280.
    static void Reset();
};

} // namespace Platform
