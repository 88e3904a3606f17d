#pragma once

#include "app/CommandLine.h"
#include "app/InputRecording.h"
#include "platform/input/InputObserver.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace Quorvane {

class GameHost;

// Writes a recording (`--record FILE`) while the game runs: hears every input report, adds the
// window's own (AppReport), and after each step writes the frame's line with the clock reading
// that step took. The file is flushed every frame, so a crash leaves everything up to it.
class InputRecorder final : public Platform::InputObserver {
public:
    InputRecorder() = default;
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // The header of a run about to start on `host` (started, not yet stepped): the build, the
    // assets, the seed, the level, the saved progress as it is now, the screen, the keyboard.
    static InputRecording::Header HeaderFor(const CommandLine& options, GameHost& host, double clockStart);

    // Creates the file and writes the header; from then on hears the input. False with a message.
    bool Open(const std::filesystem::path& path, const InputRecording::Header& header, std::string& error);
    void Reported(Report report, int id, const Platform::Vector2& value) override;
    void App(InputRecording::AppReport report, int id, const Platform::Vector2& value);
    // After each step: the clock reading that step took and the input reported before it.
    void EndFrame(double clock);
    // Writes the end line and closes the file (also on destruction).
    void Close();

private:
    std::FILE* _file = nullptr;
    std::vector<InputRecording::Entry> _pending;
    std::uint64_t _frames = 0;
};

} // namespace Quorvane
