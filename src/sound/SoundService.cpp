/*
 * Stands between the sound controls and the mixer. A setter changes the settings record, Apply
 * pushes the whole record to the mixer, and Changed tells the controls. Pause state takes a
 * separate path through ApplyPause, which works it out afresh from the pause service and the focus
 * flag.
 */
#include "sound/SoundService.h"

#include "core/PauseService.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/di/Injector.h"
#include "platform/input/Keyboard.h"
#include "sound/SoundSettingsService.h"

namespace Quorvane::Services {

void SoundService::Inject(Platform::Injector& in) {
    in(_pauseService, _settings);
}

void SoundService::Start() {
    if (_settings == nullptr || _pauseService == nullptr) {
        Platform::Log::ErrorFormat("SoundService on '{}' was not injected; sound keeps the mixer's defaults",
                                   Name());
        return;
    }
    // The event's bool is ignored because ApplyPause asks the service itself and combines the
    // answer with the focus state.
    _paused = _pauseService->Paused.Subscribe([this](bool) { ApplyPause(); });
    Apply();
    // Covers a pause or a loss of focus that came before the subscription.
    ApplyPause();
    Platform::AudioMixer* mixer = Platform::Audio::Mixer();
    if (const Platform::AudioClip* music = Platform::Audio::Clip(_music);
        mixer != nullptr && music != nullptr) {
        mixer->PlayMusic(*music, _musicFadeIn);
    }
}

void SoundService::Update() {
    if (_settings == nullptr) {
        return;
    }
    if (Platform::Keyboard::WentDown(Platform::Keyboard::Key::M)) {
        ToggleMute();
    }
    // A negative stamp means no volume waits to be saved. Each change restarts the wait: changes
    // at 10.0 and 10.3 s lead to one save, at the first Update from 10.8 s on.
    if (_lastVolumeChange >= 0.0f &&
        Platform::Time::RealtimeSinceStartup() - _lastVolumeChange >= SaveDelay) {
        // Cleared whether or not the save succeeds, so a failing write is not repeated every
        // frame. The record stays dirty for a later change or OnDestroy.
        _lastVolumeChange = -1.0f;
        _settings->Save();
    }
}

void SoundService::OnDestroy() {
    if (_settings != nullptr) {
        // Catches a volume changed less than SaveDelay ago, which no later Update would save.
        _settings->Save();
    }
    if (Platform::AudioMixer* mixer = Platform::Audio::Mixer()) {
        mixer->StopMusic(0.0f);
        mixer->SetEffectsPaused(false);
        mixer->SetMusicDuck(1.0f);
    }
}

void SoundService::OnApplicationPause(bool paused) {
    _unfocused = paused;
    ApplyPause();
}

// Needs a non-null _settings; its callers check that first.
void SoundService::Apply() const {
    if (Platform::AudioMixer* mixer = Platform::Audio::Mixer()) {
        mixer->SetMuted(_settings->Muted());
        mixer->SetMusicVolume(_settings->MusicVolume());
        mixer->SetEffectsVolume(_settings->EffectsVolume());
    }
}

void SoundService::ApplyPause() const {
    Platform::AudioMixer* mixer = Platform::Audio::Mixer();
    if (mixer == nullptr) {
        return;
    }
    const bool paused = _pauseService != nullptr && _pauseService->IsPaused();
    mixer->SetEffectsPaused(paused || _unfocused);
    // Lost focus wins over a pause: both together give 0.15 by default, a pause alone 0.35,
    // neither 1.
    mixer->SetMusicDuck(_unfocused ? _unfocusedMusicGain : paused ? _pausedMusicGain : 1.0f);
}

bool SoundService::Muted() const {
    return _settings != nullptr && _settings->Muted();
}

void SoundService::SetMuted(bool muted) {
    if (_settings == nullptr || muted == _settings->Muted()) {
        return;
    }
    _settings->SetMuted(muted);
    _settings->Save();
    Apply();
    Changed.Raise();
}

void SoundService::ToggleMute() {
    SetMuted(!Muted());
}

float SoundService::MusicVolume() const {
    return _settings != nullptr ? _settings->MusicVolume() : SoundSettingsService::DefaultMusicVolume;
}

void SoundService::SetMusicVolume(float volume) {
    if (_settings != nullptr) {
        _settings->SetMusicVolume(volume);
        VolumeChanged();
    }
}

float SoundService::EffectsVolume() const {
    return _settings != nullptr ? _settings->EffectsVolume() : SoundSettingsService::DefaultEffectsVolume;
}

void SoundService::SetEffectsVolume(float volume) {
    if (_settings != nullptr) {
        _settings->SetEffectsVolume(volume);
        VolumeChanged();
    }
}

void SoundService::VolumeChanged() {
    // Dirty also covers earlier unsaved changes, so while one is pending even an equal volume
    // restarts the wait.
    if (!_settings->Dirty()) {
        return;
    }
    _lastVolumeChange = Platform::Time::RealtimeSinceStartup();
    Apply();
    Changed.Raise();
}

} // namespace Quorvane::Services
