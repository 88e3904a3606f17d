/*
 * Writes a recording as text, one JSON object per line: a header, a line per frame and an end
 * line. Open registers the recorder as the input observer; from then on Reported and App queue
 * entries in _pending, and EndFrame writes the queue beside the clock reading and empties it. A
 * report therefore belongs to the frame whose EndFrame comes next. Close removes the registration
 * before it ends the file.
 */
#include "app/InputRecorder.h"

#include "app/BuildIdentity.h"
#include "app/GameHost.h"
#include "core/UserDataService.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Screen.h"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <iterator>

namespace Quorvane {

InputRecording::Header InputRecorder::HeaderFor(const CommandLine& options, GameHost& host,
                                                double clockStart) {
    InputRecording::Header header;
    header.build = BuildIdentity::OfThisBuild();
    header.assets = BuildIdentity::OfAssets(host.AssetsRoot());
    // A run without a seed is written as seed 0.
    header.seed = options.seed.value_or(0);
    header.level = options.level;
    // Read as raw bytes, so the saved progress is kept exactly; without a progress file the text
    // is empty.
    std::ifstream progress(host.DataFolder() / Services::UserDataService::FileName, std::ios::binary);
    header.progress.assign(std::istreambuf_iterator<char>(progress), std::istreambuf_iterator<char>());
    header.clockStart = clockStart;
    header.screenWidth = Platform::Screen::Width();
    header.screenHeight = Platform::Screen::Height();
    header.keyboard = Platform::Keyboard::IsPresent();
    header.window = !options.headless;
    header.ads = host.Sdk().Ads();
    return header;
}

InputRecorder::~InputRecorder() {
    Close();
}

bool InputRecorder::Open(const std::filesystem::path& path, const InputRecording::Header& header,
                         std::string& error) {
    _file = std::fopen(path.c_str(), "w");
    if (_file == nullptr) {
        error = fmt::format("cannot write the recording '{}': {}; give --record a path in a writable folder",
                            path.string(), std::strerror(errno));
        return false;
    }
    std::fprintf(_file, "%s\n", InputRecording::HeaderLine(header).c_str());
    std::fflush(_file);
    _pending.reserve(256);
    // Registered last, so a failed open leaves no observer behind and the header precedes every
    // frame.
    Platform::InputObserver::Set(this);
    return true;
}

void InputRecorder::Reported(Report report, int id, const Platform::Vector2& value) {
    _pending.push_back({static_cast<int>(report), id, value});
}

void InputRecorder::App(InputRecording::AppReport report, int id, const Platform::Vector2& value) {
    // App is called directly, even when nothing is being recorded, while Reported comes through
    // the registration made in Open.
    if (_file != nullptr) {
        _pending.push_back({static_cast<int>(report), id, value});
    }
}

void InputRecorder::EndFrame(double clock) {
    if (_file == nullptr) {
        return;
    }
    // Hexadecimal notation keeps every bit of the double, and it is quoted because JSON has no
    // such numbers. A frame at 0.5 without input reads {"t":"0x1p-1"}.
    std::fprintf(_file, "{\"t\":\"%a\"", clock);
    if (!_pending.empty()) {
        std::fputs(",\"in\":[", _file);
        for (std::size_t i = 0; i < _pending.size(); ++i) {
            const InputRecording::Entry& entry = _pending[i];
            const std::string_view name = InputRecording::KindName(entry.kind);
            // Nine significant digits are enough to restore a float exactly. The name is printed
            // with its length because a string_view need not end in a zero.
            std::fprintf(_file, "%s[\"%.*s\",%d,%.9g,%.9g]", i == 0 ? "" : ",", static_cast<int>(name.size()),
                         name.data(), entry.id, static_cast<double>(entry.value.x),
                         static_cast<double>(entry.value.y));
        }
        std::fputc(']', _file);
    }
    std::fputs("}\n", _file);
    std::fflush(_file);
    _pending.clear();
    ++_frames;
}

void InputRecorder::Close() {
    if (_file == nullptr) {
        return;
    }
    // Another observer may have been set since Open; it must not be removed here.
    if (Platform::InputObserver::Current() == this) {
        Platform::InputObserver::Set(nullptr);
    }
    std::fprintf(_file, "{\"end\":%llu}\n", static_cast<unsigned long long>(_frames));
    std::fclose(_file);
    // Makes a second Close do nothing, as when the destructor runs after an explicit one.
    _file = nullptr;
}

} // namespace Quorvane
