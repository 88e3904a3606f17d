#pragma once

#include "platform/input/InputObserver.h"
#include "platform/math/Math.h"
#include "platform/sdk/DesktopSdk.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Quorvane {

// A recorded session on disk (`--record FILE`, `--replay FILE`), one JSON object a line: first the
// header (the build and assets it ran on, the seed, the level, the saved progress it started from,
// the screen, the keyboard, the advertisements), then one line a frame with the clock reading the
// engine stepped by (exact, as a hexadecimal float) and the input reported before that step, in
// order, and last {"end": frames}. A recording cut short (a crash) has no end line and still plays.
class InputRecording {
public:
    static constexpr int FormatVersion = 1;

    // Input the window reports besides the engine's own: losing focus, a new screen size, a tap the
    // advertisement overlay took. Numbered after the engine's reports.
    enum class AppReport {
        Pause = static_cast<int>(Platform::InputObserver::Report::Count),
        Screen,
        OverlayTap
    };

    struct Header {
        std::string build;
        std::string assets;
        std::int32_t seed = 0;
        std::string level;    // "" from the saved progress
        std::string progress; // the progress file's text as the run began; "" none
        double clockStart = 0.0;
        int screenWidth = 0;
        int screenHeight = 0;
        bool keyboard = false;
        bool window = false;
        Platform::DesktopSdk::AdSettings ads;
    };
    struct Entry {
        int kind = 0; // a Platform::InputObserver::Report or an AppReport
        int id = 0;
        Platform::Vector2 value{0.0f};
    };
    struct Frame {
        double clock = 0.0;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    Header header;
    std::vector<Frame> frames;
    std::vector<Entry> entries;
    bool ended = false;

    // The whole file; empty with `error` naming the file and line on anything it cannot use.
    static std::optional<InputRecording> Read(const std::filesystem::path& path, std::string& error);
    // The header's line, without its line break.
    static std::string HeaderLine(const Header& header);
    // The name a line uses for a kind; empty for none.
    static std::string_view KindName(int kind);
};

} // namespace Quorvane
