#include "core/LoseCommand.h"

#include "camera/CameraService.h"
#include "core/GameViewModel.h"
#include "truck/TruckView.h"
#include "util/Routines.h"

namespace Quorvane::Commands {

void LoseCommand::OnExecute(Services::FailReason failReason) {
    _cameraService.SetDeathData();
    if (TruckView* truck = _truckService.Truck()) {
        truck->SetGears(TruckView::GearsModeType::Brake);
        // Too slow is not a crash: nothing burns.
        if (failReason != Services::FailReason::Slow) {
            truck->ActivateLoseObjects();
        }
    }
    // Keeps only the model and the reason: the command is gone long before this fires.
    GameViewModel& game = _gameView;
    _cameraService.StartRoutine(Routines::WaitRoutine(_settings.CollisionDeath().DeathDelay(),
                                                      [&game, failReason] { game.SetLose(failReason); }));
}

} // namespace Quorvane::Commands
