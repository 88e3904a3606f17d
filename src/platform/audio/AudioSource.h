#pragma once

#include "platform/audio/AudioVoice.h"
#include "platform/core/Behaviour.h"
#include "platform/core/FieldVisitor.h"

#include <string>

namespace Platform {

class AudioClip;

// A sound placed by the designer: a clip by asset path with its volume, pitch, pan, priority and
// whether it loops. Plays through the installed mixer (Audio); with none, or with a clip that
// cannot be loaded, it is silent. A loop stops when the source is disabled or destroyed; a one-shot
// plays to its end.
class AudioSource final : public Behaviour {
public:
    void Fields(FieldVisitor& v) override {
        v("_clip", _clipPath);
        v("_volume", _volume);
        v("_pitch", _pitch);
        v("_pan", _pan);
        v("_priority", _priority);
        v("_loop", _loop);
        v("_playOnEnable", _playOnEnable);
    }

    // A loop that already plays carries on; a one-shot starts again on a voice of its own.
    void Play();
    void Stop();
    bool IsPlaying() const;

    const std::string& ClipPath() const { return _clipPath; }
    // The loaded clip; null when it is missing or broken, or before the source woke.
    const AudioClip* Clip() const { return _clip; }
    bool Loop() const { return _loop; }
    float Volume() const { return _volume; }
    float Pitch() const { return _pitch; }
    // Apply to the voice that plays, and to later plays.
    void SetVolume(float volume);
    void SetPitch(float pitch);
    void SetPan(float pan);
    VoiceHandle Voice() const { return _voice; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceSettings Settings() const;

    std::string _clipPath;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    float _pan = 0.0f;
    int _priority = 128;
    bool _loop = false;
    bool _playOnEnable = false;
    const AudioClip* _clip = nullptr;
    VoiceHandle _voice;
};

} // namespace Platform
