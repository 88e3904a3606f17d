#include "core/LoseCommand.h"

#include "camera/CameraService.h"
#include "core/GameViewModel.h"
#include "truck/BaitView.h"
#include "truck/TruckView.h"
#include "util/Routines.h"

#include <optional>

namespace Quorvane::Commands {

void LoseCommand::OnExecute(Services::FailReason failReason) {
    // Only the first request of a playing run ends it; the model logs why a later one is dropped.
    const std::optional<GameViewModel::RunId> run = _gameView.RequestLose(failReason);
    if (!run) {
        return;
    }
    _cameraService.SetDeathData();
    if (TruckView* truck = _truckService.Truck()) {
        truck->SetGears(TruckView::GearsModeType::Brake);
        // Too slow is not a crash: nothing burns.
        if (failReason != Services::FailReason::Slow) {
            truck->ActivateLoseObjects();
        }
        // The run's progress is where the loss was asked for.
        if (BaitView* bait = truck->Bait()) {
            bait->Freeze();
        }
    }
    // Keeps only the model, the run and the reason: the command is gone long before this fires, and
    // a start in between makes it a request for an earlier run.
    GameViewModel& game = _gameView;
    _cameraService.StartRoutine(
        Routines::WaitRoutine(_settings.CollisionDeath().DeathDelay(),
                              [&game, run = *run, failReason] { game.SetLose(run, failReason); }));
}

} // namespace Quorvane::Commands
