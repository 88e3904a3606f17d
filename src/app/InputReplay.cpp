/*
 * Turns a recording into a game run that starts and receives input as the recorded one did. A
 * recording is accepted only when its build and assets match the caller's and its key and pad
 * numbers are in range, so later casts to enums hold. The caller then lets the options be
 * overwritten with the recorded seed, level and progress file before the game starts from them.
 * After that it feeds the frames in order, one call a frame, and the entries go to the platform's
 * input calls or to the window hooks.
 */
#include "app/InputReplay.h"

#include "core/UserDataService.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"

#include <fmt/format.h>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace Quorvane {

namespace {
using Report = Platform::InputObserver::Report;
using AppReport = InputRecording::AppReport;
} // namespace

std::optional<InputReplay> InputReplay::Load(const std::filesystem::path& path, const std::string& build,
                                             const std::string& assets, std::string& error) {
    // Read has already filled `error` when it returns nothing, so it is passed on untouched.
    std::optional<InputRecording> recording = InputRecording::Read(path, error);
    if (!recording) {
        return std::nullopt;
    }
    const InputRecording::Header& header = recording->header;
    // The two strings must be equal to the letter. The build is compared first, so a recording
    // that differs in both is reported as another build's.
    if (header.build != build) {
        error = fmt::format("'{}' was recorded by another build ({}); this is {}: replay it with the build "
                            "that recorded it, or record it again with this one",
                            path.string(), header.build, build);
        return std::nullopt;
    }
    if (header.assets != assets) {
        error = fmt::format("'{}' was recorded on other assets ({}); these are {}: replay it with the assets "
                            "it was recorded on (--assets DIR)",
                            path.string(), header.assets, assets);
        return std::nullopt;
    }
    // Feed casts these numbers straight to enums without looking again, so the whole recording is
    // checked here, before the first frame is played.
    for (const InputRecording::Entry& entry : recording->entries) {
        const auto kind = static_cast<Report>(entry.kind);
        // Keys and pad buttons and axes are numbered from 0 up to their enum's Count. Other kinds
        // get -1, which skips the check: for them the id is a pointer or touch number or a flag.
        // The window's own kinds are numbered from Report::Count, so they match none of these
        // cases.
        const int limit = kind == Report::KeyDown || kind == Report::KeyUp
                              ? static_cast<int>(Platform::Keyboard::Key::Count)
                          : kind == Report::PadButton ? static_cast<int>(Platform::Gamepad::Button::Count)
                          : kind == Report::PadAxis   ? static_cast<int>(Platform::Gamepad::Axis::Count)
                                                      : -1;
        // Count itself is refused too: with a Count of 4, ids 0 to 3 pass while 4 and -1 fail.
        if (limit >= 0 && (entry.id < 0 || entry.id >= limit)) {
            error = fmt::format("'{}' has a {} of number {}, which this build does not have", path.string(),
                                InputRecording::KindName(entry.kind), entry.id);
            return std::nullopt;
        }
    }
    return InputReplay(std::move(*recording));
}

// Has to run before the game is started from `options`. `scratch` is set only when no data folder
// was given, and it is set before the folder is made, so the caller can find it there even after a
// false return.
bool InputReplay::Prepare(CommandLine& options, std::filesystem::path& scratch, std::string& error) const {
    const InputRecording::Header& header = _recording.header;
    options.seed = header.seed;
    options.level = header.level;
    std::error_code failed;
    if (options.dataDir.empty()) {
        // The process id keeps replays running at the same time out of each other's folder.
        scratch = std::filesystem::temp_directory_path(failed) /
                  fmt::format("quorvane-replay-{}", static_cast<long>(::getpid()));
        // A folder left by an earlier process with the same id would bring its old files into the
        // run.
        std::filesystem::remove_all(scratch, failed);
        std::filesystem::create_directories(scratch, failed);
        if (failed) {
            error = fmt::format("cannot make a data folder for the replay at '{}': {}; pass --data-dir DIR",
                                scratch.string(), failed.message());
            return false;
        }
        options.dataDir = scratch.string();
    }
    const std::filesystem::path progress =
        std::filesystem::path(options.dataDir) / Services::UserDataService::FileName;
    // The old file goes even when the recording holds no progress, because that run began without
    // one and must do so again.
    std::filesystem::remove(progress, failed);
    if (!header.progress.empty()) {
        std::ofstream file(progress, std::ios::binary);
        file << header.progress;
        // The text may still sit in the stream's buffer, so flushing brings a write error out
        // here. A file that could not be opened fails the same test, as its stream is already in a
        // failed state.
        if (!file.flush()) {
            error = fmt::format(
                "cannot write the recorded progress to '{}'; pass --data-dir with a writable folder",
                progress.string());
            return false;
        }
    }
    return true;
}

// `index` must be below FrameCount, which is not checked here. A frame owns a slice of the shared
// entry list: first 10 and count 3 report entries 10, 11 and 12, in that order. A count of 0
// reports nothing.
void InputReplay::Feed(std::size_t index, const Hooks& hooks) const {
    const InputRecording::Frame& frame = _recording.frames[index];
    for (std::uint32_t i = frame.first; i < frame.first + frame.count; ++i) {
        const InputRecording::Entry& entry = _recording.entries[i];
        const Platform::Vector2& at = entry.value;
        const auto key = static_cast<Platform::Keyboard::Key>(entry.id);
        switch (entry.kind) {
        case static_cast<int>(Report::PointerDown):
            Platform::Input::PointerDown(at, entry.id);
            break;
        case static_cast<int>(Report::PointerMove):
            Platform::Input::PointerMove(at, entry.id);
            break;
        case static_cast<int>(Report::PointerUp):
            Platform::Input::PointerUp(at, entry.id);
            break;
        case static_cast<int>(Report::TouchBegin):
            Platform::Input::BeginTouch(entry.id, at);
            break;
        case static_cast<int>(Report::TouchMove):
            Platform::Input::MoveTouch(entry.id, at);
            break;
        case static_cast<int>(Report::TouchEnd):
            Platform::Input::EndTouch(entry.id, at);
            break;
        case static_cast<int>(Report::TouchCancel):
            Platform::Input::CancelTouch(entry.id);
            break;
        case static_cast<int>(Report::KeyDown):
            Platform::Keyboard::KeyDown(key);
            break;
        case static_cast<int>(Report::KeyUp):
            Platform::Keyboard::KeyUp(key);
            break;
        // For this kind the id is a flag: nonzero is paused, 0 is resumed. A hook left empty drops
        // its report.
        case static_cast<int>(AppReport::Pause):
            if (hooks.applicationPause) {
                hooks.applicationPause(entry.id != 0);
            }
            break;
        // The new size travels in the entry's vector, width in x and height in y, and is cut to
        // whole pixels.
        case static_cast<int>(AppReport::Screen):
            if (hooks.screen) {
                hooks.screen(static_cast<int>(at.x), static_cast<int>(at.y));
            }
            break;
        case static_cast<int>(AppReport::OverlayTap):
            if (hooks.overlayTap) {
                hooks.overlayTap(at);
            }
            break;
        case static_cast<int>(Report::PadConnected):
            Platform::Gamepad::SetConnected(entry.id);
            break;
        case static_cast<int>(Report::PadButton):
            // Press and release share one kind, told apart by x: 1 presses the button, 0 releases
            // it.
            if (at.x > 0.5f) {
                Platform::Gamepad::ButtonDown(static_cast<Platform::Gamepad::Button>(entry.id));
            } else {
                Platform::Gamepad::ButtonUp(static_cast<Platform::Gamepad::Button>(entry.id));
            }
            break;
        case static_cast<int>(Report::PadAxis):
            Platform::Gamepad::SetAxis(static_cast<Platform::Gamepad::Axis>(entry.id), at.x);
            break;
        default:
            break;
        }
    }
}

} // namespace Quorvane
