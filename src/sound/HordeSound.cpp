/*
 * Plays groans at a rate that grows with the horde. Update adds up fractions of a groan over game
 * time, and each whole one makes Groan pick a zombie, a clip, a pitch and a pan.
 */
#include "sound/HordeSound.h"

#include "camera/CameraController.h"
#include "horde/HordeService.h"
#include "horde/ZombieView.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Time.h"
#include "platform/di/Injector.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <iterator>

namespace Quorvane {

void HordeSound::Inject(Platform::Injector& in) {
    in(_horde);
}

void HordeSound::Awake() {
    for (const std::string& path : _groanPaths) {
        // Paths without a clip are dropped, so Groan can use any entry unchecked.
        if (const Platform::AudioClip* clip = Platform::Audio::Clip(path)) {
            _groans.push_back(clip);
        }
    }
}

// At 0.15 each, 10 zombies give 1.5 a second, and from 20 on the cap of 3 holds.
float HordeSound::Rate(int members) const {
    return std::min(_groansPerZombie * static_cast<float>(std::max(members, 0)), _maxGroansPerSecond);
}

// A xorshift generator: its state must never be 0, or it would stay 0. The top 24 bits over 2^24
// give a value from 0 up to but not including 1.
float HordeSound::Next() {
    _state ^= _state << 13u;
    _state ^= _state >> 17u;
    _state ^= _state << 5u;
    return static_cast<float>(_state >> 8u) / 16777216.0f;
}

void HordeSound::Update() {
    const float rate = _horde != nullptr ? Rate(_horde->Count()) : 0.0f;
    if (rate <= 0.0f || _groans.empty()) {
        _due = 0.0f;
        return;
    }
    _due += Platform::Time::DeltaTime() * rate;
    // At most one groan a frame; the remainder carries over, which keeps the average rate.
    if (_due >= 1.0f) {
        _due -= 1.0f;
        Groan();
    }
}

void HordeSound::Groan() {
    Platform::AudioMixer* mixer = Platform::Audio::Mixer();
    if (mixer == nullptr) {
        return;
    }
    // Needs a count of at least 1; Update calls Groan only with zombies and clips present.
    const auto pick = [this](std::size_t count) {
        return std::min(static_cast<std::size_t>(Next() * static_cast<float>(count)), count - 1);
    };
    const ZombieView& zombie = *std::next(
        _horde->begin(), static_cast<std::ptrdiff_t>(pick(static_cast<std::size_t>(_horde->Count()))));
    Platform::VoiceSettings settings;
    settings.volume = _volume;
    settings.priority = _priority;
    settings.pitch = 1.0f + _pitchJitter * (2.0f * Next() - 1.0f);
    const CameraController* rig = CameraController::Current();
    if (const Platform::Camera* camera = rig != nullptr ? rig->Camera() : nullptr) {
        const float x = camera->WorldToViewportPoint(zombie.GetTransform().Position()).x;
        // Maps viewport x from 0..1 to -1..1, so 0.75 pans to 0.5; zombies off screen are held at
        // the nearer side.
        settings.pan = std::clamp(2.0f * x - 1.0f, -1.0f, 1.0f);
    }
    mixer->Play(*_groans[pick(_groans.size())], settings);
}

} // namespace Quorvane
