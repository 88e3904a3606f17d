#include "app/SdlAudioOutput.h"

#include "platform/audio/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cstring>
#include <fmt/format.h>

namespace Quorvane {

namespace {
// A device buffer of 512 frames is 23 ms at 22050 Hz; the ring holds several, and far more when
// paced, where only throughput matters.
constexpr int DeviceFrames = 512;
constexpr std::size_t LiveRingFrames = 4096;
constexpr std::size_t PacedRingFrames = 16384;
// How long closing waits for paced sound to play out, and how long a paced device waits for the
// game's next sound before it plays silence (a game that stopped stepping).
constexpr Uint32 DrainLimitMs = 3000;
constexpr Uint32 StarveLimitMs = 10000;
} // namespace

SdlAudioOutput::SdlAudioOutput(Pacing pacing)
    : _pacing(pacing), _ring(2 * (pacing == Pacing::Live ? LiveRingFrames : PacedRingFrames)) {}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(Pacing pacing, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = fmt::format("no audio: {} (SDL_AUDIODRIVER=dummy runs without a sound card)", SDL_GetError());
        return nullptr;
    }
    // No changes allowed: SDL converts to whatever the hardware wants.
    if (Mix_OpenAudioDevice(Platform::AudioMixer::SampleRate, AUDIO_S16SYS, 2, DeviceFrames, nullptr, 0) !=
        0) {
        error = fmt::format("no audio device: {} (SDL_AUDIODRIVER=dummy runs without a sound card)",
                            Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(0); // the game's mixer has the voices
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(pacing));
    Mix_HookMusic(&SdlAudioOutput::Fill, output.get());
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    _closing.store(true, std::memory_order_release);
    if (_pacing == Pacing::Paced) {
        const Uint32 start = SDL_GetTicks();
        while (Queued() > 0 && SDL_GetTicks() - start < DrainLimitMs) {
            SDL_Delay(5);
        }
    }
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::size_t SdlAudioOutput::Queued() const {
    return _write.load(std::memory_order_acquire) - _read.load(std::memory_order_acquire);
}

void SdlAudioOutput::Write(std::span<const std::int16_t> frames) {
    std::size_t written = _write.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < frames.size();) {
        std::size_t room = _ring.size() - (written - _read.load(std::memory_order_acquire));
        if (room == 0) {
            if (_pacing == Pacing::Live) {
                return; // the device fell behind: drop the rest rather than stall the frame
            }
            SDL_Delay(1);
            continue;
        }
        const std::size_t count = std::min(room, frames.size() - i);
        for (std::size_t k = 0; k < count; ++k) {
            _ring[(written + k) % _ring.size()] = frames[i + k];
        }
        written += count;
        i += count;
        _write.store(written, std::memory_order_release);
    }
}

void SdlAudioOutput::Fill(void* self, std::uint8_t* stream, int length) {
    auto& output = *static_cast<SdlAudioOutput*>(self);
    const std::size_t wanted = static_cast<std::size_t>(length) / sizeof(std::int16_t);
    std::size_t read = output._read.load(std::memory_order_relaxed);
    if (output._pacing == Pacing::Paced) {
        const Uint32 start = SDL_GetTicks();
        while (output._write.load(std::memory_order_acquire) - read < wanted &&
               !output._closing.load(std::memory_order_acquire) && SDL_GetTicks() - start < StarveLimitMs) {
            SDL_Delay(1);
        }
    }
    const std::size_t available = output._write.load(std::memory_order_acquire) - read;
    const std::size_t count = std::min(wanted, available);
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    for (std::size_t k = 0; k < count; ++k) {
        samples[k] = output._ring[(read + k) % output._ring.size()];
    }
    std::memset(samples + count, 0, (wanted - count) * sizeof(std::int16_t));
    output._read.store(read + count, std::memory_order_release);
}

} // namespace Quorvane
