#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// A decoded sound: 16-bit samples, mono or interleaved stereo. Loaded once per path by the asset
// database ("audio/engine.wav") and kept until the database goes; voices read it in place.
class AudioClip final : public Object {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    // From a WAV file's bytes; null with `error` naming `file` and the problem.
    static std::unique_ptr<AudioClip> FromWav(std::string_view bytes, std::string_view file,
                                              std::string& error);
    // Lets the asset database load clips from .wav files; Audio::Install does it.
    static void RegisterAssetKind();

    const std::string& Name() const override { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    std::size_t FrameCount() const { return _samples.size() / static_cast<std::size_t>(_channels); }
    float Duration() const { return static_cast<float>(FrameCount()) / static_cast<float>(_sampleRate); }
    std::span<const std::int16_t> Samples() const { return _samples; }

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<std::int16_t> _samples;
};

} // namespace Platform
