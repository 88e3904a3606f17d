/*
 * Compares this object's height with the settings' limit each frame and, once below it, puts the
 * truck in neutral, runs the explode command with the Fall reason and switches itself off.
 */
#include "truck/HeightLoseController.h"

#include "core/BaseCommandExtensions.h"
#include "core/TruckExplodeCommand.h"
#include "platform/core/Transform.h"
#include "platform/di/Injector.h"
#include "truck/TruckView.h"

namespace Quorvane {

void HeightLoseController::Inject(Platform::Injector& in) {
    in(_truck, _settings, _explodeCommand);
}

void HeightLoseController::Update() {
    if (_settings == nullptr || GetTransform().Position().y >= _settings->OtherDeaths().ExplosionHeight()) {
        return;
    }
    if (TruckView* truck = _truck != nullptr ? _truck->Truck() : nullptr) {
        truck->SetGears(TruckView::GearsModeType::Neutral);
    }
    if (_explodeCommand != nullptr) {
        Commands::BaseCommandExtensions::Execute(*_explodeCommand, false, Services::FailReason::Fall);
    }
    // Without this the command would run again on each later frame spent below the limit.
    SetEnabled(false);
}

} // namespace Quorvane
