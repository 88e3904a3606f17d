#pragma once

#include "camera/StressInducer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Platform {
class ParticleSystem;
}

namespace Quorvane {

namespace Services {
class TruckService;
}

// Plays its effect while the truck carries a boost of the chosen sign, shaking the camera as it
// starts.
class BoostView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

protected:
    void Update() override;

private:
    Platform::Ref<Platform::ParticleSystem> _particleSystem;
    Platform::Ref<StressInducer> _stressInducer;
    bool _showWhenPositive = false;
    bool _showWhenNegative = false;

    Services::TruckService* _truck = nullptr;
};

} // namespace Quorvane
