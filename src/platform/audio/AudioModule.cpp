#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/IAudioOutput.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <span>

namespace Platform {

namespace {
constexpr std::size_t ChunkFrames = 2048;
}

AudioModule::AudioModule(AudioMixer& mixer, IAudioOutput* output)
    : _mixer(mixer), _output(output), _buffer(ChunkFrames * 2) {}

void AudioModule::EndFrame() {
    // The fraction of a frame left over is owed to the next one, so no drift builds up.
    _owed += static_cast<double>(Time::UnscaledDeltaTime()) * AudioMixer::SampleRate;
    auto frames = static_cast<std::size_t>(_owed);
    _owed -= static_cast<double>(frames);
    _frames += frames;
    if (_output == nullptr) {
        _mixer.Advance(frames);
        return;
    }
    while (frames > 0) {
        const std::size_t count = std::min(frames, ChunkFrames);
        const std::span<std::int16_t> chunk(_buffer.data(), count * 2);
        _mixer.Mix(chunk);
        _output->Write(chunk);
        frames -= count;
    }
}

} // namespace Platform
