/*
 * Drives a particle effect from the truck's speed. Awake captures the authored start speed and
 * colour, and Apply scales from those on each physics step.
 */
#include "skins/WindView.h"

#include "platform/core/FieldVisitor.h"
#include "platform/di/Injector.h"
#include "platform/render/ParticleSystem.h"

namespace Quorvane {

void WindView::Fields(Platform::FieldVisitor& v) {
    v("_particleSystem", _particleSystem);
    v("_modifyVelocity", _modifyVelocity);
    v("_modifyStartSpeed", _modifyStartSpeed);
    v("_modifyColorAlpha", _modifyColorAlpha);
}

void WindView::Inject(Platform::Injector& in) {
    in(_truckService, _settings);
}

void WindView::Awake() {
    // Captured before Apply first overwrites them; scaling the effect's live values instead would
    // compound step after step.
    if (const Platform::ParticleSystem* effect = _particleSystem.Get()) {
        _startSpeed = effect->StartSpeedMultiplier();
        _startColor = effect->StartColor();
    }
}

void WindView::FixedUpdate() {
    Apply(_truckService != nullptr ? _truckService->Velocity() : 0.0f);
}

void WindView::Apply(float speed) {
    Platform::ParticleSystem* effect = _particleSystem.Get();
    const float top = _settings != nullptr ? _settings->Movement().Speed2() : 0.0f;
    // Without a positive top speed there is no ratio to divide out, and the effect is left as it
    // is.
    if (effect == nullptr || top <= 0.0f) {
        return;
    }
    const float ratio = speed / top;
    if (_modifyVelocity) {
        effect->SetVelocityOverLifetimeSpeedMultiplier(ratio);
    }
    if (_modifyStartSpeed) {
        effect->SetStartSpeedMultiplier(ratio * _startSpeed);
    }
    if (_modifyColorAlpha) {
        // At speed 5 of 20 the ratio is 0.25, which replaces the authored alpha and is not
        // multiplied with it.
        effect->SetStartColor(Platform::Vector4(_startColor.x, _startColor.y, _startColor.z, ratio));
    }
}

} // namespace Quorvane
