/*
 * Holds one size for the whole process, which starts at the portrait default, changes through
 * SetSize and goes back to the default through Reset.
 */
#include "platform/input/Screen.h"

#include "platform/core/Log.h"
#include "platform/core/SessionState.h"

namespace Platform {

namespace {
struct ScreenSize {
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
};

// The static is built on the first call, so the size is ready even for code that runs during
// static initialization.
ScreenSize& Current() {
    static ScreenSize size;
    return size;
}

// The window sets its size again once its session has started.
[[maybe_unused]] const bool g_sessionReset = SessionState::Register("Screen", &Screen::Reset);
} // namespace

int Screen::Width() {
    return Current().width;
}

int Screen::Height() {
    return Current().height;
}

Vector2 Screen::Size() {
    return Vector2(static_cast<float>(Current().width), static_cast<float>(Current().height));
}

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::ErrorFormat("Screen::SetSize: {} x {} is not a screen size; keeping {} x {}", width, height,
                         Current().width, Current().height);
        return;
    }
    // Both axes change together, after both passed the check, so a refused call cannot leave a new
    // width beside an old height.
    Current() = ScreenSize{width, height};
}

void Screen::Reset() {
    Current() = ScreenSize{};
}

} // namespace Platform
