#pragma once

#include <cstdint>
#include <span>

namespace Platform {

// Where the mixed sound goes: a device, a file, a test's buffer.
class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    // Interleaved 16-bit stereo at AudioMixer::SampleRate.
    virtual void Write(std::span<const std::int16_t> frames) = 0;
};

} // namespace Platform
