/*
 * Turns WAV bytes into an AudioClip and registers that conversion with the asset kinds, so a
 * database load ends up in FromWav.
 */
#include "platform/audio/AudioClip.h"

#include "platform/assets/AssetKinds.h"
#include "platform/audio/WavCodec.h"

#include <fmt/format.h>

namespace Platform {

// Values are stored unchecked; FrameCount and Duration divide by the channel count and sample
// rate, so neither may be zero.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _samples(std::move(samples)) {}

std::unique_ptr<AudioClip> AudioClip::FromWav(std::string_view bytes, std::string_view file,
                                              std::string& error) {
    std::string problem;
    std::optional<WavCodec::Pcm> pcm = WavCodec::Decode(bytes, problem);
    if (!pcm) {
        error = fmt::format("{}: {}; regenerate it with scripts/make-sounds", file, problem);
        return nullptr;
    }
    std::string name(file);
    // The directory goes first, so a dot in a folder name cannot cut the result:
    // "audio/engine.wav" becomes "engine.wav", then "engine". Only the last extension is dropped,
    // so "engine.loop.wav" gives "engine.loop".
    if (const std::size_t slash = name.find_last_of('/'); slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos) {
        name.erase(dot);
    }
    return std::make_unique<AudioClip>(std::move(name), pcm->sampleRate, pcm->channels,
                                       std::move(pcm->samples));
}

void AudioClip::RegisterAssetKind() {
    // The explicit return type converts the AudioClip pointer to the Object pointer the lambda
    // returns.
    AssetKinds::RegisterFile<AudioClip>(
        [](std::string_view bytes, std::string_view file, std::string& error) -> std::unique_ptr<Object> {
            return FromWav(bytes, file, error);
        });
}

} // namespace Platform
