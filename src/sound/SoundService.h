#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/FieldVisitor.h"

#include <string>

namespace Quorvane::Services {

class PauseService;
class SoundSettingsService;

// The game's sound as the player controls it, on the main scene: applies the kept settings to the
// mixer, plays the music, mutes and unmutes on M, and pauses the effects and ducks the music while
// the game is paused or the window has lost focus. Volume changes from a dragged slider are saved
// once the slider rests; a mute is saved at once.
class SoundService final : public Platform::Behaviour {
public:
    // How long volumes must rest before they are saved, in real seconds.
    static constexpr float SaveDelay = 0.5f;

    void Fields(Platform::FieldVisitor& v) override {
        v("_music", _music);
        v("_musicFadeIn", _musicFadeIn);
        v("_pausedMusicGain", _pausedMusicGain);
        v("_unfocusedMusicGain", _unfocusedMusicGain);
    }
    void Inject(Platform::Injector& in) override;

    bool Muted() const;
    void SetMuted(bool muted);
    void ToggleMute();
    float MusicVolume() const;
    void SetMusicVolume(float volume);
    float EffectsVolume() const;
    void SetEffectsVolume(float volume);

    // Raised after any of the three changed, so every control can show it.
    Platform::Event<> Changed;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void Apply() const;
    void ApplyPause() const;
    void VolumeChanged();

    std::string _music;
    float _musicFadeIn = 1.5f;
    float _pausedMusicGain = 0.35f;
    float _unfocusedMusicGain = 0.15f;
    PauseService* _pauseService = nullptr;
    SoundSettingsService* _settings = nullptr;
    Platform::Subscription _paused;
    bool _unfocused = false;
    float _lastVolumeChange = -1.0f;
};

} // namespace Quorvane::Services
