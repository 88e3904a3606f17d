/*
 * Holds at most one pending file name between the code that asks and the code that takes it. A
 * second request made before the first is taken replaces it, while a refused name leaves the
 * waiting one alone.
 */
#include "platform/render/ScreenCapture.h"

#include "platform/core/Log.h"
#include "platform/core/SessionState.h"

#include <fmt/format.h>

namespace Platform {

namespace {
// A request the last session made and no window took.
[[maybe_unused]] const bool g_sessionReset =
    SessionState::Register("ScreenCapture", [] { ScreenCapture::TakeRequest(); });
} // namespace

bool ScreenCapture::CaptureScreenshot(std::string_view fileName) {
    const bool plain = !fileName.empty() && fileName.find_first_of("/\\") == std::string_view::npos &&
                       fileName != "." && fileName != "..";
    if (!plain) {
        Log::Error(
            fmt::format("screen capture: '{}' is not a plain file name; nothing is captured", fileName));
        return false;
    }
    _pending = std::string(fileName);
    return true;
}

std::optional<std::string> ScreenCapture::TakeRequest() {
    std::optional<std::string> request = std::move(_pending);
    // A moved-from optional still counts as engaged, so without this HasRequest would stay true.
    _pending.reset();
    return request;
}

} // namespace Platform
