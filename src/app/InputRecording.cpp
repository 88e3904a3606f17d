/*
 * Reads a recording back into memory and builds the header line that a recording starts with. Read
 * takes the file line by line, gives the first line to ReadHeader and the others to ReadFrame, and
 * stops at the first problem with the path and line number in the message. Reports of all frames
 * share one list, and each frame keeps only where its own begin and how many there are. KindName
 * holds the mapping between kinds and names for both directions, since KindOf searches through it.
 */
#include "app/InputRecording.h"

#include "platform/json/Json.h"
#include "platform/json/JsonObjectWriter.h"

#include <cstdlib>
#include <fmt/format.h>
#include <fstream>

namespace Quorvane {

namespace {

// Engine reports and AppReport values share one numbering. OverlayTap has to stay the last
// AppReport: KindOf would not find a kind numbered after it.
constexpr int KindCount = static_cast<int>(InputRecording::AppReport::OverlayTap) + 1;

std::optional<int> KindOf(std::string_view name) {
    for (int kind = 0; kind < KindCount; ++kind) {
        if (InputRecording::KindName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

// Doubles go through text as hexadecimal floats: the JSON layer keeps single precision.
std::optional<double> ExactNumber(const Platform::Json& value) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    const std::string& text = value.get_ref<const std::string&>();
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // The first test catches text with no number at all, the second catches anything left over.
    // "0x1.8p+1" gives 3.0, while "1.5x" is refused.
    if (end == text.c_str() || *end != '\0') {
        return std::nullopt;
    }
    return number;
}

// Fields are stored as they are checked, so a failure can leave the header half filled; Read then
// returns no recording at all.
bool ReadHeader(const Platform::Json& line, InputRecording::Header& header, std::string& error) {
    // A missing key counts as version 0. The object test comes first because looking up a key
    // needs an object.
    if (!line.is_object() || line.value("quorvane_recording", 0) != InputRecording::FormatVersion) {
        error = fmt::format(
            "it is not a recording of this game (the first line has no \"quorvane_recording\": {})",
            InputRecording::FormatVersion);
        return false;
    }
    // Copies one required text field, or names the missing one in the error. The calls below are
    // joined with ||, so the first failure ends the checks and its message stands.
    const auto text = [&](const char* name, std::string& into) {
        const auto it = line.find(name);
        if (it == line.end() || !it->is_string()) {
            error = fmt::format("the header has no text \"{}\"", name);
            return false;
        }
        into = it->get<std::string>();
        return true;
    };
    std::string clock;
    if (!text("build", header.build) || !text("assets", header.assets) || !text("level", header.level) ||
        !text("progress", header.progress) || !text("clock_start", clock)) {
        return false;
    }
    // The key is known to exist here, since the check above already fetched it as text. Text that
    // is not a number is caught further down through the empty optional.
    const std::optional<double> start = ExactNumber(line["clock_start"]);
    // Returns null for a field that is absent or not a number, which lets a single condition below
    // test them together.
    const auto number = [&](const char* name) -> const Platform::Json* {
        const auto it = line.find(name);
        return it != line.end() && it->is_number() ? &*it : nullptr;
    };
    const Platform::Json* seed = number("seed");
    const Platform::Json* width = number("screen_width");
    const Platform::Json* height = number("screen_height");
    const auto ads = line.find("ads");
    // The contains test must precede the lookup: indexing a constant JSON object with a missing
    // key is not allowed.
    if (!start || seed == nullptr || width == nullptr || height == nullptr || ads == line.end() ||
        !ads->is_object() || !line.contains("keyboard") || !line["keyboard"].is_boolean()) {
        error = "the header lacks one of clock_start, seed, screen_width, screen_height, keyboard, ads";
        return false;
    }
    header.clockStart = *start;
    header.seed = seed->get<std::int32_t>();
    header.screenWidth = width->get<int>();
    header.screenHeight = height->get<int>();
    header.keyboard = line["keyboard"].get<bool>();
    // From here on the fields are optional. A header without them is accepted, with
    // rewarded_granted taken as true and the others as false or zero.
    header.window = line.value("window", false);
    header.ads.rewardedGranted = ads->value("rewarded_granted", true);
    header.ads.rewardedSeconds = ads->value("rewarded_seconds", 0.0f);
    header.ads.interstitialShown = ads->value("interstitial_shown", false);
    header.ads.interstitialSeconds = ads->value("interstitial_seconds", 0.0f);
    return true;
}

bool ReadFrame(const Platform::Json& line, InputRecording& recording, std::string& error) {
    // The key alone marks the end; its number is not read. Read uses the flag to refuse lines that
    // follow.
    if (line.is_object() && line.contains("end")) {
        recording.ended = true;
        return true;
    }
    const std::optional<double> clock =
        line.is_object() && line.contains("t") ? ExactNumber(line["t"]) : std::nullopt;
    if (!clock) {
        error = "a frame has no clock reading \"t\"";
        return false;
    }
    // The start index is the size of the shared list before this frame adds to it. With 5 entries
    // stored, a frame with 2 reports gets start 5 and count 2, and the next frame starts at 7.
    InputRecording::Frame frame{*clock, static_cast<std::uint32_t>(recording.entries.size()), 0};
    // A frame without input has no "in" at all, because the recorder leaves it out; its count
    // stays 0.
    if (const auto in = line.find("in"); in != line.end()) {
        if (!in->is_array()) {
            error = "\"in\" is not a list of reports";
            return false;
        }
        for (const Platform::Json& report : *in) {
            // The tests run left to right, so the first element is touched only once the report is
            // known to be a list of four.
            const std::optional<int> kind = report.is_array() && report.size() == 4 && report[0].is_string()
                                                ? KindOf(report[0].get_ref<const std::string&>())
                                                : std::nullopt;
            if (!kind || !report[1].is_number_integer() || !report[2].is_number() || !report[3].is_number()) {
                error = fmt::format("the report {} is not [kind, id, x, y] of a known kind",
                                    Platform::JsonDump(report, false));
                return false;
            }
            recording.entries.push_back({*kind, report[1].get<int>(),
                                         Platform::Vector2(report[2].get<float>(), report[3].get<float>())});
            ++frame.count;
        }
    }
    // Added only after all its reports were accepted, so the count is final.
    recording.frames.push_back(frame);
    return true;
}

} // namespace

std::string_view InputRecording::KindName(int kind) {
    // Values below Report::Count belong to the engine, which names them itself; the switch covers
    // the window's own.
    if (kind >= 0 && kind < static_cast<int>(Platform::InputObserver::Report::Count)) {
        return Platform::InputObserver::Name(static_cast<Platform::InputObserver::Report>(kind));
    }
    switch (static_cast<AppReport>(kind)) {
    case AppReport::Pause:
        return "app_pause";
    case AppReport::Screen:
        return "screen";
    case AppReport::OverlayTap:
        return "overlay_tap";
    }
    // Reached for a value that is neither an engine report nor a listed AppReport.
    return {};
}

// A file without an end line is still accepted, with ended left false, so a recording cut short by
// a crash can be read.
std::optional<InputRecording> InputRecording::Read(const std::filesystem::path& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = fmt::format("cannot read the recording '{}'; give the path of a file --record wrote",
                            path.string());
        return std::nullopt;
    }
    InputRecording recording;
    std::string text;
    int number = 0;
    while (std::getline(file, text)) {
        ++number;
        // Tested before parsing, so even a blank line after the end line is refused.
        if (recording.ended) {
            error = fmt::format("{}:{}: the recording goes on after its end line", path.string(), number);
            return std::nullopt;
        }
        std::string problem;
        const std::optional<Platform::Json> line = Platform::JsonParse(text, problem);
        // When parsing fails, no reader is called and problem keeps the parser's message for the
        // error below.
        const bool read = line && (number == 1 ? ReadHeader(*line, recording.header, problem)
                                               : ReadFrame(*line, recording, problem));
        if (!read) {
            error = fmt::format("{}:{}: {}", path.string(), number, problem);
            return std::nullopt;
        }
    }
    if (number == 0) {
        error = fmt::format("{}: the recording is empty", path.string());
        return std::nullopt;
    }
    return recording;
}

// The counterpart of ReadHeader: field names and types must match on both sides. The clock goes
// out as hexadecimal text, the form ExactNumber reads.
std::string InputRecording::HeaderLine(const Header& header) {
    Platform::JsonObjectWriter ads;
    ads.Add("rewarded_granted", header.ads.rewardedGranted)
        .Add("rewarded_seconds", header.ads.rewardedSeconds)
        .Add("interstitial_shown", header.ads.interstitialShown)
        .Add("interstitial_seconds", header.ads.interstitialSeconds);
    Platform::JsonObjectWriter line;
    line.Add("quorvane_recording", FormatVersion)
        .Add("build", header.build)
        .Add("assets", header.assets)
        .Add("seed", header.seed)
        .Add("level", header.level)
        .Add("progress", header.progress)
        .Add("clock_start", fmt::format("{:a}", header.clockStart))
        .Add("screen_width", header.screenWidth)
        .Add("screen_height", header.screenHeight)
        .Add("keyboard", header.keyboard)
        .Add("window", header.window)
        .Add("ads", ads.Object());
    // The header has to stay on one line, because Read takes the first line alone as the header.
    return line.Dump(false);
}

} // namespace Quorvane
