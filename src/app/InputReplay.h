#pragma once

#include "app/CommandLine.h"
#include "app/InputRecording.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Quorvane {

// Plays a recording back (`--replay FILE`): before each step, the input that was reported before
// that step in the recorded run, through the same calls, and the clock reading it stepped by.
class InputReplay {
public:
    // The window's own reports: a replay without a window still gets them all.
    struct Hooks {
        std::function<void(bool paused)> applicationPause;
        std::function<void(int width, int height)> screen;
        std::function<void(const Platform::Vector2& at)> overlayTap;
    };

    // Reads the recording and checks it was made by this build on these assets; empty with a
    // message that says which differs and what to do.
    static std::optional<InputReplay> Load(const std::filesystem::path& path, const std::string& build,
                                           const std::string& assets, std::string& error);

    // The options the recorded run had: its seed and level, and a data folder holding the progress
    // file it started from (`--data-dir`, whose progress file is replaced, or else `scratch`, a new
    // temporary folder the caller removes). False with a message when the folder cannot be made.
    bool Prepare(CommandLine& options, std::filesystem::path& scratch, std::string& error) const;

    const InputRecording::Header& Header() const { return _recording.header; }
    std::size_t FrameCount() const { return _recording.frames.size(); }
    bool CutShort() const { return !_recording.ended; }
    // The clock reading frame `index` stepped by.
    double Clock(std::size_t index) const { return _recording.frames[index].clock; }
    // Reports frame `index`'s input.
    void Feed(std::size_t index, const Hooks& hooks) const;

private:
    explicit InputReplay(InputRecording recording) : _recording(std::move(recording)) {}

    InputRecording _recording;
};

} // namespace Quorvane
