#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "truck/TruckService.h"

namespace Platform {
class ParticleSystem;
}

namespace Quorvane {

// Plays its effect while the truck goes faster than Speed2 by more than `_speedOffset`.
class OverspeedView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

protected:
    void Update() override;

private:
    Platform::Ref<Platform::ParticleSystem> _overspeedEffect;
    float _speedOffset = 1.0f;

    Services::TruckService* _truck = nullptr;
    const Services::TruckService::Settings* _settings = nullptr;
};

} // namespace Quorvane
