#pragma once

#include "core/BaseCommand.h"
#include "core/FailReason.h"
#include "platform/di/Deps.h"
#include "truck/TruckService.h"

namespace Quorvane {
class GameViewModel;
}

namespace Quorvane::Services {
class CameraService;
}

namespace Quorvane::Commands {

// Ends the playing run as lost: the camera moves to its death placement, the truck brakes at once
// (and shows its lose objects unless it was merely too slow) and its progress freezes; the loss is
// recorded DeathDelay seconds of game time later, by a routine on the camera service that needs
// nothing of this command. A request for a run that is not playing (already won or being lost, or
// still loading) does nothing.
class LoseCommand final : public BaseCommand<Services::FailReason> {
public:
    using Dependencies = Platform::Deps<GameViewModel, Services::TruckService,
                                        const Services::TruckService::Settings, Services::CameraService>;
    LoseCommand(GameViewModel& gameView, Services::TruckService& truckService,
                const Services::TruckService::Settings& settings, Services::CameraService& cameraService)
        : _gameView(gameView), _truckService(truckService), _settings(settings),
          _cameraService(cameraService) {}

protected:
    void OnExecute(Services::FailReason failReason) override;

private:
    GameViewModel& _gameView;
    Services::TruckService& _truckService;
    const Services::TruckService::Settings& _settings;
    Services::CameraService& _cameraService;
};

} // namespace Quorvane::Commands
