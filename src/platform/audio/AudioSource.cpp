/*
 * Plays one clip through the installed mixer and keeps the handle of its latest voice. Awake must
 * load the clip before Play can have an effect. Setters store the value for later plays and pass
 * it to the current voice.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"

namespace Platform {

void AudioSource::Awake() {
    _clip = Audio::Clip(_clipPath);
}

void AudioSource::OnEnable() {
    if (_playOnEnable) {
        Play();
    }
}

void AudioSource::OnDisable() {
    if (_loop) {
        Stop();
    }
}

void AudioSource::OnDestroy() {
    if (_loop) {
        Stop();
    }
}

VoiceSettings AudioSource::Settings() const {
    return VoiceSettings{_volume, _pitch, _pan, _priority, _loop};
}

void AudioSource::Play() {
    AudioMixer* mixer = Audio::Mixer();
    // Only loops are guarded against a second start. A repeated one-shot replaces the handle, so
    // Stop and the setters no longer reach the earlier play, which runs to its end.
    if (mixer == nullptr || _clip == nullptr || (_loop && mixer->IsPlaying(_voice))) {
        return;
    }
    _voice = mixer->Play(*_clip, Settings());
}

void AudioSource::Stop() {
    if (AudioMixer* mixer = Audio::Mixer()) {
        mixer->Stop(_voice);
    }
    _voice = {};
}

bool AudioSource::IsPlaying() const {
    const AudioMixer* mixer = Audio::Mixer();
    return mixer != nullptr && mixer->IsPlaying(_voice);
}

void AudioSource::SetVolume(float volume) {
    _volume = volume;
    if (AudioMixer* mixer = Audio::Mixer()) {
        mixer->SetVolume(_voice, volume);
    }
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    if (AudioMixer* mixer = Audio::Mixer()) {
        mixer->SetPitch(_voice, pitch);
    }
}

void AudioSource::SetPan(float pan) {
    _pan = pan;
    if (AudioMixer* mixer = Audio::Mixer()) {
        mixer->SetPan(_voice, pan);
    }
}

} // namespace Platform
