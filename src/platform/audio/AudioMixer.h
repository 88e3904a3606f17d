#pragma once

#include "platform/audio/AudioVoice.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

class AudioClip;

// The game's software mixer: a fixed pool of effect voices with priorities, and one music voice with
// fades. Output is interleaved 16-bit stereo at SampleRate. It mixes what it is asked for and knows
// no device: the audio module hands its output to one, or only moves the voices on when there is
// none. Everything runs on the main thread; nothing allocates after construction.
//
// Gains: effect voice = voice volume x effects volume x master; music = music volume x master x its
// fade x the duck. Mute takes the master to 0 and keeps the volumes. Gain changes ramp over one mix
// call, so sliders and mute do not click.
class AudioMixer {
public:
    static constexpr int SampleRate = 22050;
    static constexpr int DefaultVoiceCount = 24;
    static constexpr float MinPitch = 0.05f;
    static constexpr float MaxPitch = 4.0f;
    // Seconds the music takes to reach a new duck level.
    static constexpr float DuckTime = 0.25f;

    explicit AudioMixer(int voiceCount = DefaultVoiceCount);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // An invalid handle when the pool is full of sounds more important than this one.
    VoiceHandle Play(const AudioClip& clip, const VoiceSettings& settings);
    bool IsPlaying(VoiceHandle voice) const;
    void Stop(VoiceHandle voice);
    // Ignored for a handle that no longer plays. Volume below 0 is 0; pitch is kept in
    // MinPitch..MaxPitch; pan in -1..1.
    void SetVolume(VoiceHandle voice, float volume);
    void SetPitch(VoiceHandle voice, float pitch);
    void SetPan(VoiceHandle voice, float pan);
    // Every effect voice and the music, at once (before the clips they read go away).
    void StopAll();
    // Every effect voice that plays `clip`, and the music if it is `clip`.
    void StopClip(const AudioClip& clip);

    int VoiceCount() const { return static_cast<int>(_voices.size()); }
    int ActiveVoices() const;
    // The settings a playing voice was given (with later changes); null for a stale handle.
    const VoiceSettings* Settings(VoiceHandle voice) const;
    std::uint64_t StolenCount() const { return _stolen; }
    std::uint64_t RefusedCount() const { return _refused; }

    // Loops `clip` as the music, fading in from silence; the same clip already playing carries on.
    void PlayMusic(const AudioClip& clip, float fadeSeconds);
    // Fades the music out and then drops it; 0 stops at once.
    void StopMusic(float fadeSeconds);
    // The music playing and not fading out, or null.
    const AudioClip* Music() const;

    void SetMasterVolume(float volume);
    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    float MasterVolume() const { return _master; }
    float MusicVolume() const { return _musicVolume; }
    float EffectsVolume() const { return _effectsVolume; }
    void SetMuted(bool muted) { _muted = muted; }
    bool Muted() const { return _muted; }
    // Paused effect voices hold their place and are silent; Stop and Play still work.
    void SetEffectsPaused(bool paused);
    bool EffectsPaused() const { return _effectsPaused; }
    // The music eases to this gain (0..1, 1 full) over DuckTime.
    void SetMusicDuck(float gain);
    float MusicDuck() const { return _duckTarget; }

    // Mixes out.size() / 2 frames into `out`.
    void Mix(std::span<std::int16_t> out);
    // Moves every voice on by `frames` as mixing would, producing nothing.
    void Advance(std::size_t frames);

private:
    static constexpr std::size_t BlockFrames = 512;

    struct Voice {
        const AudioClip* clip = nullptr;
        std::uint32_t generation = 1;
        double position = 0.0;
        VoiceSettings settings;
        std::uint64_t order = 0;
        float appliedLeft = 0.0f;
        float appliedRight = 0.0f;
        bool fresh = true;
    };
    struct MusicVoice {
        const AudioClip* clip = nullptr;
        double position = 0.0;
        float fade = 0.0f;
        float fadeTarget = 0.0f;
        float fadeRate = 0.0f; // gain per second
        float appliedGain = 0.0f;
    };

    Voice* Find(VoiceHandle voice);
    const Voice* Find(VoiceHandle voice) const;
    void Release(Voice& voice);
    void Render(float* mix, std::size_t frames);
    float Master() const { return _muted ? 0.0f : _master; }
    // False once a one-shot has played to its end.
    static bool RenderVoice(const AudioClip& clip, double& position, double step, bool loop, float* mix,
                            std::size_t frames, float fromLeft, float fromRight, float toLeft, float toRight);

    std::vector<Voice> _voices;
    std::vector<float> _block;
    MusicVoice _music;
    std::uint64_t _nextOrder = 0;
    std::uint64_t _stolen = 0;
    std::uint64_t _refused = 0;
    float _master = 1.0f;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    bool _muted = false;
    bool _effectsPaused = false;
    float _duck = 1.0f;
    float _duckTarget = 1.0f;
};

} // namespace Platform
