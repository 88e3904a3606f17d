#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Game code asks for a picture of the game view; whoever presents frames (the window) writes the
// next finished frame under that file name into the folder for captures. Headless runs have no
// frames: their requests are dropped when the next one comes.
class ScreenCapture {
public:
    // A plain file name: anything with a folder separator or ".." is refused (false), so game data
    // can never write outside the captures folder.
    static bool CaptureScreenshot(std::string_view fileName);
    // The waiting request, taken away; none when nothing was asked.
    static std::optional<std::string> TakeRequest();
    static bool HasRequest() { return _pending.has_value(); }

private:
    static inline std::optional<std::string> _pending;
};

} // namespace Platform
