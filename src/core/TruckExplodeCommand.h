#pragma once

#include "core/BaseCommand.h"
#include "core/FailReason.h"
#include "platform/di/Deps.h"
#include "truck/TruckService.h"

namespace Quorvane::Commands {

// Blows the current truck up; its explosion later executes the lose command with the same reason.
// With useForce the explosion tosses the truck with the settings' DefaultExplosionForce.
class TruckExplodeCommand final : public BaseCommand<bool, Services::FailReason> {
public:
    using Dependencies = Platform::Deps<Services::TruckService, const Services::TruckService::Settings>;
    TruckExplodeCommand(Services::TruckService& truckService,
                        const Services::TruckService::Settings& settings)
        : _truckService(truckService), _settings(settings) {}

protected:
    void OnExecute(bool useForce, Services::FailReason failReason) override;

private:
    Services::TruckService& _truckService;
    const Services::TruckService::Settings& _settings;
};

} // namespace Quorvane::Commands
