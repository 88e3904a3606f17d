/*
 * Tunes a source to the truck's speed each frame and starts it if it is not playing, after pitch
 * and volume are set.
 */
#include "sound/SpeedLoopSound.h"

#include "platform/audio/AudioSource.h"
#include "truck/TruckView.h"
#include "util/ComponentExtensions.h"

#include <cmath>

namespace Quorvane {

void SpeedLoopSound::Awake() {
    ComponentExtensions::FindAndAssignComponent(*this, _source);
    ComponentExtensions::FindAndAssignComponentInParent(*this, _truck);
}

void SpeedLoopSound::OnEnable() {
    // Sets the sound at once instead of waiting for the next frame.
    Update();
}

void SpeedLoopSound::Update() {
    Platform::AudioSource* source = _source.Get();
    const TruckView* truck = _truck.Get();
    if (source == nullptr || truck == nullptr) {
        return;
    }
    // Reversing sounds like driving forward: -8 is heard as 8.
    const float speed = std::abs(truck->ForwardSpeed());
    source->SetPitch(_band.Pitch(speed));
    source->SetVolume(_band.Volume(speed));
    if (!source->IsPlaying()) {
        source->Play();
    }
}

} // namespace Quorvane
