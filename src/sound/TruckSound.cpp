/*
 * Polls one truck state each frame and turns its changes into Play and Stop. Holds reads the state
 * chosen by _cue, and Update compares it with _held from the frame before.
 */
#include "sound/TruckSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/di/Injector.h"
#include "truck/DriftService.h"
#include "truck/TruckView.h"
#include "util/ComponentExtensions.h"

namespace Quorvane {

void TruckSound::Inject(Platform::Injector& in) {
    in(_drift);
}

void TruckSound::Awake() {
    ComponentExtensions::FindAndAssignComponent(*this, _source);
    ComponentExtensions::FindAndAssignComponentInParent(*this, _truck);
}

bool TruckSound::Holds() const {
    const TruckView* truck = _truck.Get();
    if (truck == nullptr) {
        return false;
    }
    switch (_cue) {
    case TruckSoundCue::Brake:
        return truck->Breaking();
    case TruckSoundCue::Boost:
        return truck->PositiveBoost();
    case TruckSoundCue::Drift:
        return _drift != nullptr && _drift->IsDrifting();
    case TruckSoundCue::Finish:
        return truck->Finished();
    }
    return false;
}

void TruckSound::Update() {
    Platform::AudioSource* source = _source.Get();
    if (source == nullptr) {
        return;
    }
    const float now = Platform::Time::RealtimeSinceStartup();
    const bool holds = Holds();
    // A loop still sounding through its release time is not restarted. A one-shot counts from its
    // last start: with 0.6, entries at 0, 0.4 and 0.7 s play the first and the last.
    if (holds && !_held && (source->Loop() ? !source->IsPlaying() : now - _lastStart >= _minInterval)) {
        source->Play();
        _lastStart = now;
    }
    if (holds) {
        // Refreshed on each held frame, so with 0.25 a gap of 0.1 s does not stop a loop.
        _lastHeld = now;
    } else if (source->Loop() && source->IsPlaying() && now - _lastHeld >= _releaseTime) {
        source->Stop();
    }
    _held = holds;
}

} // namespace Quorvane
