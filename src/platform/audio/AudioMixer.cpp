/*
 * Mixes a fixed pool of effect voices and one looping music voice into 16-bit stereo, or moves
 * them on silently. Play fills a pool slot and returns a handle holding the slot's index and
 * generation; the other voice calls go through Find, which rejects a handle once Release has
 * changed that generation. Setters only store targets. Mix and Advance cut the time into blocks
 * and call Render, which turns the targets into gains, ramps from the gains last applied and frees
 * voices that have ended. Clips are held by address, so StopClip or StopAll must run before a clip
 * in use is destroyed.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace Platform {

namespace {

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

float NonNegative(float value) {
    return value > 0.0f ? value : 0.0f; // also turns NaN into 0
}

// Constant-power pan: the centre is -3 dB on each side, a hard pan is full on one.
void PanGains(float pan, float gain, float& left, float& right) {
    // Maps -1..1 onto a quarter circle, so the squares of both gains add up to gain squared at any
    // pan. Pan 0.5 gives 67.5 degrees: about 0.38 left and 0.92 right.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> * 0.25f;
    left = gain * std::cos(angle);
    right = gain * std::sin(angle);
}

// Clip frames to move per output frame. A 44100 Hz clip at pitch 0.5 gives 0.5 * 44100 / 22050 =
// 1; an 11025 Hz clip at pitch 1 gives 0.5, so each clip frame spans two output frames.
double StepOf(const AudioClip& clip, float pitch) {
    return static_cast<double>(pitch) * clip.SampleRate() / AudioMixer::SampleRate;
}

} // namespace

// At least one voice is made because Play takes the front slot when it finds none free. The block
// holds two floats per frame.
AudioMixer::AudioMixer(int voiceCount)
    : _voices(static_cast<std::size_t>(std::max(voiceCount, 1))), _block(BlockFrames * 2) {}

AudioMixer::Voice* AudioMixer::Find(VoiceHandle voice) {
    return const_cast<Voice*>(std::as_const(*this).Find(voice));
}

const AudioMixer::Voice* AudioMixer::Find(VoiceHandle voice) const {
    if (!voice.IsValid() || voice.index >= _voices.size()) {
        return nullptr;
    }
    const Voice& slot = _voices[voice.index];
    // The slot must be in use and still on the same generation, or the handle belongs to an
    // earlier play.
    return slot.clip != nullptr && slot.generation == voice.generation ? &slot : nullptr;
}

void AudioMixer::Release(Voice& voice) {
    voice.clip = nullptr;
    // Makes every handle to the ended play stale. Zero is skipped on wrap-around because it marks
    // an invalid handle.
    ++voice.generation;
    if (voice.generation == 0) {
        voice.generation = 1;
    }
}

VoiceHandle AudioMixer::Play(const AudioClip& clip, const VoiceSettings& settings) {
    Voice* chosen = nullptr;
    for (Voice& voice : _voices) {
        if (voice.clip == nullptr) {
            chosen = &voice;
            break;
        }
    }
    // With no free slot, the scan finds the lowest priority and, among equals, the smallest order,
    // which is the oldest play.
    if (chosen == nullptr) {
        Voice* weakest = &_voices.front();
        for (Voice& voice : _voices) {
            const bool lower = voice.settings.priority < weakest->settings.priority;
            const bool olderEqual =
                voice.settings.priority == weakest->settings.priority && voice.order < weakest->order;
            if (lower || olderEqual) {
                weakest = &voice;
            }
        }
        // Only a strictly higher priority holds its slot: if all voices have 128, a new 128 takes
        // the oldest and a new 100 is refused.
        if (weakest->settings.priority > settings.priority) {
            ++_refused;
            return {};
        }
        // Releasing before reuse gives the slot a new generation, so the old owner's handle cannot
        // control the new sound.
        Release(*weakest);
        ++_stolen;
        chosen = weakest;
    }
    chosen->clip = &clip;
    chosen->position = 0.0;
    chosen->settings = settings;
    chosen->settings.volume = NonNegative(settings.volume);
    chosen->settings.pitch = std::clamp(settings.pitch, MinPitch, MaxPitch);
    chosen->settings.pan = std::clamp(settings.pan, -1.0f, 1.0f);
    chosen->order = _nextOrder++;
    // Tells Render to start at the target gains instead of ramping from those the slot's previous
    // sound left behind.
    chosen->fresh = true;
    return {static_cast<std::uint32_t>(chosen - _voices.data()), chosen->generation};
}

bool AudioMixer::IsPlaying(VoiceHandle voice) const {
    return Find(voice) != nullptr;
}

void AudioMixer::Stop(VoiceHandle voice) {
    if (Voice* found = Find(voice)) {
        Release(*found);
    }
}

void AudioMixer::SetVolume(VoiceHandle voice, float volume) {
    if (Voice* found = Find(voice)) {
        found->settings.volume = NonNegative(volume);
    }
}

void AudioMixer::SetPitch(VoiceHandle voice, float pitch) {
    if (Voice* found = Find(voice)) {
        found->settings.pitch = std::clamp(pitch, MinPitch, MaxPitch);
    }
}

void AudioMixer::SetPan(VoiceHandle voice, float pan) {
    if (Voice* found = Find(voice)) {
        found->settings.pan = std::clamp(pan, -1.0f, 1.0f);
    }
}

void AudioMixer::StopAll() {
    for (Voice& voice : _voices) {
        if (voice.clip != nullptr) {
            Release(voice);
        }
    }
    _music = MusicVoice{};
}

void AudioMixer::StopClip(const AudioClip& clip) {
    for (Voice& voice : _voices) {
        if (voice.clip == &clip) {
            Release(voice);
        }
    }
    if (_music.clip == &clip) {
        _music = MusicVoice{};
    }
}

int AudioMixer::ActiveVoices() const {
    return static_cast<int>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.clip != nullptr; }));
}

const VoiceSettings* AudioMixer::Settings(VoiceHandle voice) const {
    const Voice* found = Find(voice);
    // Points into the pool slot, so it follows later changes and shows another sound's settings
    // once the slot is reused.
    return found != nullptr ? &found->settings : nullptr;
}

void AudioMixer::PlayMusic(const AudioClip& clip, float fadeSeconds) {
    // A different clip cuts the old music at once and starts from fade 0. The same clip keeps its
    // position and fade, so calling this during a fade-out turns it round from the current level.
    if (_music.clip != &clip) {
        _music = MusicVoice{};
        _music.clip = &clip;
    }
    _music.fadeTarget = 1.0f;
    // An infinite rate reaches the target within the next rendered block, because Render limits
    // the step to the target.
    _music.fadeRate = fadeSeconds > 0.0f ? 1.0f / fadeSeconds : std::numeric_limits<float>::infinity();
}

void AudioMixer::StopMusic(float fadeSeconds) {
    if (_music.clip == nullptr) {
        return;
    }
    if (fadeSeconds <= 0.0f) {
        _music = MusicVoice{};
        return;
    }
    _music.fadeTarget = 0.0f;
    // The rate is for the full 0..1 range, so with 2 seconds given, music at fade 0.5 is gone
    // after 1.
    _music.fadeRate = 1.0f / fadeSeconds;
}

const AudioClip* AudioMixer::Music() const {
    return _music.fadeTarget > 0.0f ? _music.clip : nullptr;
}

void AudioMixer::SetMasterVolume(float volume) {
    _master = Clamp01(volume);
}

void AudioMixer::SetMusicVolume(float volume) {
    _musicVolume = Clamp01(volume);
}

void AudioMixer::SetEffectsVolume(float volume) {
    _effectsVolume = Clamp01(volume);
}

void AudioMixer::SetEffectsPaused(bool paused) {
    _effectsPaused = paused;
    if (paused) {
        // Resuming ramps up from silence instead of jumping back in.
        for (Voice& voice : _voices) {
            voice.appliedLeft = voice.appliedRight = 0.0f;
            // Without this, a voice not yet rendered would overwrite the zero gains with its
            // targets and skip the ramp.
            voice.fresh = false;
        }
    }
}

void AudioMixer::SetMusicDuck(float gain) {
    _duckTarget = Clamp01(gain);
}

void AudioMixer::Mix(std::span<std::int16_t> out) {
    std::size_t done = 0;
    const std::size_t frames = out.size() / 2;
    while (done < frames) {
        // 1200 frames are rendered as 512, 512 and 176. Gain ramps span one such block, about 23
        // ms at most.
        const std::size_t count = std::min(BlockFrames, frames - done);
        // Render adds to what is in the block, so it must start from silence.
        std::fill_n(_block.begin(), count * 2, 0.0f);
        Render(_block.data(), count);
        for (std::size_t i = 0; i < count * 2; ++i) {
            // Voices can sum beyond full scale; clamping first keeps the result within
            // -32767..32767, so the cast cannot overflow.
            const float scaled = std::clamp(_block[i], -1.0f, 1.0f) * 32767.0f;
            out[done * 2 + i] = static_cast<std::int16_t>(std::lrint(scaled));
        }
        done += count;
    }
}

void AudioMixer::Advance(std::size_t frames) {
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t count = std::min(BlockFrames, frames - done);
        // Null tells RenderVoice to move positions without reading samples; fades, ducking and the
        // release of ended voices still run.
        Render(nullptr, count);
        done += count;
    }
}

void AudioMixer::Render(float* mix, std::size_t frames) {
    const float seconds = static_cast<float>(frames) / static_cast<float>(SampleRate);
    // Skipping the voices altogether is what holds their positions during a pause. The duck and
    // the music below still move on.
    if (!_effectsPaused) {
        const float busGain = _effectsVolume * Master();
        for (Voice& voice : _voices) {
            if (voice.clip == nullptr) {
                continue;
            }
            float left = 0.0f;
            float right = 0.0f;
            PanGains(voice.settings.pan, voice.settings.volume * busGain, left, right);
            if (voice.fresh) {
                voice.appliedLeft = left;
                voice.appliedRight = right;
                voice.fresh = false;
            }
            const bool playing = RenderVoice(*voice.clip, voice.position,
                                             StepOf(*voice.clip, voice.settings.pitch), voice.settings.loop,
                                             mix, frames, voice.appliedLeft, voice.appliedRight, left, right);
            // The next block ramps from here, which keeps the gain continuous across blocks.
            voice.appliedLeft = left;
            voice.appliedRight = right;
            if (!playing) {
                Release(voice);
            }
        }
    }

    // A constant rate of 1 per DuckTime: going from 1 to 0.5 takes 0.125 s. It moves even with no
    // music, so a later track starts at the current duck level.
    const float duckStep = seconds / DuckTime;
    _duck = _duck < _duckTarget ? std::min(_duckTarget, _duck + duckStep)
                                : std::max(_duckTarget, _duck - duckStep);
    if (_music.clip != nullptr) {
        const float fadeStep = _music.fadeRate * seconds;
        _music.fade = _music.fade < _music.fadeTarget ? std::min(_music.fadeTarget, _music.fade + fadeStep)
                                                      : std::max(_music.fadeTarget, _music.fade - fadeStep);
        float gain = _music.fade * _duck * _musicVolume * Master();
        const float from = _music.appliedGain;
        _music.appliedGain = gain;
        // About 0.707, the gain PanGains gives each side at the centre, so music and a centred
        // effect of equal gain are equally loud.
        const float fromSide = from * std::numbers::sqrt2_v<float> * 0.5f;
        gain *= std::numbers::sqrt2_v<float> * 0.5f;
        RenderVoice(*_music.clip, _music.position, StepOf(*_music.clip, 1.0f), true, mix, frames, fromSide,
                    fromSide, gain, gain);
        // Checked after rendering, so the last block has already ramped to silence. Testing the
        // target too keeps music that is only starting its fade-in.
        if (_music.fade <= 0.0f && _music.fadeTarget <= 0.0f) {
            _music = MusicVoice{};
        }
    }
}

bool AudioMixer::RenderVoice(const AudioClip& clip, double& position, double step, bool loop, float* mix,
                             std::size_t frames, float fromLeft, float fromRight, float toLeft,
                             float toRight) {
    // Position and length are in clip frames, not samples, and the clip must have at least one
    // frame.
    const auto length = static_cast<double>(clip.FrameCount());
    if (mix == nullptr) {
        // Moves the whole block in one step. A loop wraps by remainder, since a short clip may be
        // passed several times: position 250 in a clip of 100 frames becomes 50.
        position += step * static_cast<double>(frames);
        if (loop) {
            position = std::fmod(position, length);
            return true;
        }
        return position < length;
    }
    const std::span<const std::int16_t> samples = clip.Samples();
    const std::size_t channels = static_cast<std::size_t>(clip.Channels());
    const std::size_t last = clip.FrameCount() - 1;
    const float toFloat = 1.0f / 32768.0f;
    const float ramp = 1.0f / static_cast<float>(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        if (position >= length) {
            if (!loop) {
                // The rest of the block keeps what other voices have mixed into it.
                return false;
            }
            position = std::fmod(position, length);
        }
        const auto index = static_cast<std::size_t>(position);
        const auto fraction = static_cast<float>(position - static_cast<double>(index));
        // The sample after the last is the first again for a loop, silence for a one-shot.
        const std::size_t next = index < last ? index + 1 : (loop ? 0 : index);
        const auto at = [&](std::size_t frame, std::size_t channel) {
            // Limiting the channel index lets a mono clip feed both sides from its only channel.
            return static_cast<float>(samples[frame * channels + std::min(channel, channels - 1)]) * toFloat;
        };
        const float sampleLeft = at(index, 0) + (at(next, 0) - at(index, 0)) * fraction;
        const float sampleRight = at(index, 1) + (at(next, 1) - at(index, 1)) * fraction;
        // Starts one step into the ramp and ends at the target gain on the block's last frame,
        // where the next block picks up.
        const float t = static_cast<float>(i + 1) * ramp;
        mix[i * 2] += sampleLeft * (fromLeft + (toLeft - fromLeft) * t);
        mix[i * 2 + 1] += sampleRight * (fromRight + (toRight - fromRight) * t);
        position += step;
    }
    return loop || position < length;
}

} // namespace Platform
