/*
 * Matches a wheel's dust to its ground contact and the vehicle's speed in each physics step.
 * Contact decides playing and stopping, while the size is updated on every pass, even with the
 * effect stopped. Without an effect or a wheel nothing is done.
 */
#include "truck/EnableParticleOnWheelColliderGrounded.h"

#include "platform/core/FieldVisitor.h"
#include "platform/di/Injector.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/sdk/Haptics.h"
#include "truck/TruckView.h"
#include "util/ComponentExtensions.h"

namespace Quorvane {

void EnableParticleOnWheelColliderGrounded::Fields(Platform::FieldVisitor& v) {
    v("_wheelCollider", _wheelCollider);
    v("_truck", _truck);
}

void EnableParticleOnWheelColliderGrounded::Inject(Platform::Injector& in) {
    in(_settings);
}

void EnableParticleOnWheelColliderGrounded::Awake() {
    ComponentExtensions::FindAndAssignComponent(*this, _particleSystem);
}

void EnableParticleOnWheelColliderGrounded::FixedUpdate() {
    Platform::ParticleSystem* effect = _particleSystem.Get();
    const Platform::WheelCollider* wheel = _wheelCollider.Get();
    if (effect == nullptr || wheel == nullptr) {
        return;
    }
    const bool grounded = wheel->IsGrounded();
    // Testing IsStopped limits Play and the haptic tick to the step where contact begins, instead
    // of repeating them while the wheel rolls.
    if (grounded && effect->IsStopped()) {
        effect->Play();
        // A tick for every landing wheel, whatever the player's haptics switch says.
        Platform::Haptics::PlayPreset(Platform::HapticPreset::Selection);
    } else if (!grounded && !effect->IsStopped()) {
        effect->Stop();
    }
    const TruckView* truck = _truck.Get();
    const float speed2 = _settings != nullptr ? _settings->Movement().Speed2() : 0.0f;
    // With a Speed2 of 20, speed 5 gives 0.5, speed 10 gives 1, and 15 gives 1.5, clamped to 1. A
    // missing vehicle or a Speed2 of 0 gives size 0 and avoids the division.
    const float size = truck != nullptr && speed2 > 0.0f ? truck->Velocity() / speed2 * 2.0f : 0.0f;
    effect->SetSizeOverLifetimeMultiplier(Platform::Math::Clamp01(size));
}

} // namespace Quorvane
