#pragma once

#include "platform/core/Behaviour.h"
#include "platform/di/IFactory.h"
#include "truck/TruckService.h"

namespace Quorvane {

namespace Commands {
class TruckExplodeCommand;
}

// Blows the current truck up, without a tossing force, once this object sinks below the settings'
// ExplosionHeight: the last word on anything that fell off the world. Disables itself when it fires.
class HeightLoseController final : public Platform::Behaviour {
public:
    void Inject(Platform::Injector& in) override;

protected:
    void Update() override;

private:
    // Injected.
    Services::TruckService* _truck = nullptr;
    const Services::TruckService::Settings* _settings = nullptr;
    Platform::IFactory<Commands::TruckExplodeCommand>* _explodeCommand = nullptr;
};

} // namespace Quorvane
