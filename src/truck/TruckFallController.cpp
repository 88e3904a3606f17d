/*
 * Compares the truck's height with the road every frame until the first fall, then freezes the
 * bait and either issues the loss or puts the truck in Neutral. The _losed flag is set in both
 * cases, so it means that the fall was noticed, not that the run was lost.
 */
#include "truck/TruckFallController.h"

#include "core/BaseCommandExtensions.h"
#include "core/LoseCommand.h"
#include "platform/core/FieldVisitor.h"
#include "platform/di/Injector.h"
#include "road/RoadPathService.h"
#include "truck/BaitView.h"
#include "truck/TruckView.h"
#include "util/ComponentExtensions.h"

namespace Quorvane {

void TruckFallController::Fields(Platform::FieldVisitor& v) {
    v("_loseOnFall", _loseOnFall);
    v("_loseHeight", _loseHeight);
}

void TruckFallController::Inject(Platform::Injector& in) {
    in(_roadPathService, _loseCommand);
}

void TruckFallController::Awake() {
    ComponentExtensions::FindAndAssignComponent(*this, _truck);
}

void TruckFallController::Update() {
    TruckView* truck = _truck.Get();
    if (_losed || truck == nullptr || _roadPathService == nullptr) {
        return;
    }
    const float road = _roadPathService->WorldPosition(truck->SplinePosition(), truck->Lane()).y;
    // With the road at 10 and _loseHeight -5, a root at 5 gives -5 and passes; 4.9 gives -5.1 and
    // triggers.
    if (truck->GetTransform().Root().Position().y - road >= _loseHeight) {
        return;
    }
    // Latched before the reactions, so later frames return early and the loss is issued once.
    _losed = true;
    // Off the road: the run's progress stays where the truck left it, lost or rolling on.
    if (BaitView* bait = truck->Bait()) {
        bait->Freeze();
    }
    if (_loseOnFall) {
        if (_loseCommand != nullptr) {
            Commands::BaseCommandExtensions::Execute(*_loseCommand, Services::FailReason::Fall);
        }
    } else {
        truck->SetGears(TruckView::GearsModeType::Neutral);
    }
}

} // namespace Quorvane
