#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"
#include "sound/TruckSoundCue.h"

namespace Platform {
class AudioSource;
}

namespace Quorvane {

class TruckView;
namespace Services {
class DriftService;
}

// Plays its source when the truck enters a state (starts braking, boosting, drifting, reaches the
// finish). A looping source plays for as long as the state lasts; a one-shot once per entry. States
// flicker (the cruise control taps the brake every few frames), so a one-shot does not start again
// within `_minInterval` real seconds, and a loop stops only once the state has been off for
// `_releaseTime`.
class TruckSound final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override {
        v("_cue", _cue);
        v("_source", _source);
        v("_minInterval", _minInterval);
        v("_releaseTime", _releaseTime);
    }
    void Inject(Platform::Injector& in) override;

protected:
    void Awake() override;
    void Update() override;

private:
    bool Holds() const;

    TruckSoundCue _cue = TruckSoundCue::Brake;
    Platform::Ref<Platform::AudioSource> _source;
    Platform::Ref<TruckView> _truck;
    Services::DriftService* _drift = nullptr;
    float _minInterval = 0.6f;
    float _releaseTime = 0.25f;
    bool _held = false;
    float _lastStart = -1.0e9f;
    float _lastHeld = -1.0e9f;
};

} // namespace Quorvane
