#pragma once

#include "platform/core/EngineModule.h"

#include <cstdint>
#include <vector>

namespace Platform {

class AudioMixer;
class IAudioOutput;

// Moves the mixer on by each frame's real (unscaled) time, so sound runs on through a pause: at the
// end of the frame it mixes that much into the output, or, with no output (headless, tests), only
// advances the voices so one-shots still end and free their voices.
class AudioModule final : public EngineModule {
public:
    // The output may be null; both must outlive the module.
    AudioModule(AudioMixer& mixer, IAudioOutput* output);

    void EndFrame() override;
    // Frames mixed or advanced so far.
    std::uint64_t Frames() const { return _frames; }

private:
    AudioMixer& _mixer;
    IAudioOutput* _output;
    std::vector<std::int16_t> _buffer;
    double _owed = 0.0;
    std::uint64_t _frames = 0;
};

} // namespace Platform
