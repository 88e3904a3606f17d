#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "truck/TruckService.h"

namespace Platform {
class ParticleSystem;
class WheelCollider;
} // namespace Platform

namespace Quorvane {

class TruckView;

// Wheel dust: the particle effect on this object plays while its wheel is on the ground (with a
// "Selection" haptic tick as the wheel lands) and grows with the vehicle's speed, full size from
// half of Speed2.
class EnableParticleOnWheelColliderGrounded final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    Platform::Ref<Platform::WheelCollider> _wheelCollider;
    Platform::Ref<TruckView> _truck;

    const Services::TruckService::Settings* _settings = nullptr;
    Platform::Ref<Platform::ParticleSystem> _particleSystem;
};

} // namespace Quorvane
