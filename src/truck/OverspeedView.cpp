/*
 * Switches a particle effect on or off each frame by comparing the truck's velocity with a
 * threshold from the settings.
 */
#include "truck/OverspeedView.h"

#include "platform/core/FieldVisitor.h"
#include "platform/di/Injector.h"
#include "platform/render/ParticleSystem.h"

namespace Quorvane {

void OverspeedView::Fields(Platform::FieldVisitor& v) {
    v("_overspeedEffect", _overspeedEffect);
    v("_speedOffset", _speedOffset);
}

void OverspeedView::Inject(Platform::Injector& in) {
    in(_truck, _settings);
}

void OverspeedView::Update() {
    Platform::ParticleSystem* effect = _overspeedEffect.Get();
    if (effect == nullptr || _truck == nullptr || _settings == nullptr) {
        return;
    }
    // With Speed2 at 30 and the default offset of 1, the effect plays above 31 and is off at
    // exactly 31.
    effect->SetPlaying(_truck->Velocity() > _settings->Movement().Speed2() + _speedOffset);
}

} // namespace Quorvane
