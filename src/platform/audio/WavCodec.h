#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// 16-bit PCM RIFF/WAVE, the one sample format the game's clips use.
class WavCodec {
public:
    struct Pcm {
        int sampleRate = 0;
        int channels = 0;
        std::vector<std::int16_t> samples; // interleaved
    };

    // Nothing, with the problem in `error`, for anything that is not 16-bit PCM with one or two
    // channels and at least one frame.
    static std::optional<Pcm> Decode(std::string_view bytes, std::string& error);
    static std::string Encode(int sampleRate, int channels, const std::vector<std::int16_t>& samples);
};

} // namespace Platform
