#pragma once

#include "platform/core/Behaviour.h"
#include "truck/TruckService.h"

namespace Quorvane {

// Explodes the current truck when it hits an object with a listed tag hard enough: an impulse of
// at least DeathImpulse. Every listed entry whose tag matches explodes it, with that entry's force,
// and every such collision explodes it again.
class TruckCollisionDeathController final : public Platform::Behaviour {
public:
    void Inject(Platform::Injector& in) override;

protected:
    void OnCollisionEnter(const Platform::Collision& collision) override;

private:
    // Injected.
    Services::TruckService* _truck = nullptr;
    const Services::TruckService::Settings* _settings = nullptr;
};

} // namespace Quorvane
