#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "truck/TruckService.h"

namespace Platform {
class ParticleSystem;
}

namespace Quorvane {

// Scales a wind effect with the truck's speed over its top speed (Speed2) each physics step: the
// velocity-over-lifetime multiplier, the start speed (of the one captured on creation) and the start
// colour's alpha, each when switched on. Without a truck the ratio is 0 and the wind fades out.
class WindView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;
    // For a test without a container.
    void Inject(Services::TruckService* truck, const Services::TruckService::Settings* settings) {
        _truckService = truck;
        _settings = settings;
    }

    // What the effect gets for a truck at `speed`.
    void Apply(float speed);

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    Platform::Ref<Platform::ParticleSystem> _particleSystem;
    bool _modifyVelocity = false;
    bool _modifyStartSpeed = true;
    bool _modifyColorAlpha = true;
    Services::TruckService* _truckService = nullptr;
    const Services::TruckService::Settings* _settings = nullptr;
    float _startSpeed = 1.0f;
    Platform::Vector4 _startColor{1.0f};
};

} // namespace Quorvane
