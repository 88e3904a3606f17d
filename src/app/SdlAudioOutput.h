#pragma once

#include "platform/audio/IAudioOutput.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quorvane {

// The audio device, opened through SDL_mixer (SDL_AUDIODRIVER picks the driver; "disk" writes the
// stream to SDL_DISKAUDIOFILE, "dummy" plays nothing). The game's mixer renders each frame's sound
// on the main thread into a ring that the device's thread drains; nothing else is shared.
//
// Live play (the window) never waits: a ring that is full drops the newest sound, an empty one
// plays silence. Paced play (headless with audio) waits on both sides instead: the game for room,
// so it runs at the device's speed, and the device for the game's sound (up to a limit), so a game
// that falls behind on a busy machine leaves no gap: after the device buffers SDL_mixer plays before
// this output is hooked in, the device's stream is the game's sound, sample for sample. Closing
// waits until it has played.
class SdlAudioOutput final : public Platform::IAudioOutput {
public:
    enum class Pacing { Live, Paced };

    // Null with a message when no device can be opened.
    static std::unique_ptr<SdlAudioOutput> Open(Pacing pacing, std::string& error);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Write(std::span<const std::int16_t> frames) override;

private:
    explicit SdlAudioOutput(Pacing pacing);
    static void Fill(void* self, std::uint8_t* stream, int length);
    std::size_t Queued() const;

    Pacing _pacing;
    std::vector<std::int16_t> _ring;    // interleaved stereo samples
    std::atomic<std::size_t> _read{0};  // samples taken, ever (the device's thread writes it)
    std::atomic<std::size_t> _write{0}; // samples given, ever (the main thread writes it)
    std::atomic<bool> _closing{false};
};

} // namespace Quorvane
