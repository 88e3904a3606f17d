/*
 * Handles the end of a run in two stages. OnTriggerEnter picks out the current truck, puts it in
 * its finished state at once and starts the Finish routine; Finish waits, then executes the win
 * command and switches the effects on. _truckTriggered is set once and not cleared here.
 */
#include "finish/FinishController.h"

#include "core/BaseCommandExtensions.h"
#include "core/TimerService.h"
#include "core/WinCommand.h"
#include "platform/anim/Animator.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"
#include "platform/di/Injector.h"
#include "platform/physics/Collider.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

namespace Quorvane {

void FinishController::Fields(Platform::FieldVisitor& v) {
    v("_delay", _delay);
    v("_activateAnimator", _activateAnimator);
    v("_activateGos", _activateGos);
}

void FinishController::Inject(Platform::Injector& in) {
    in(_truck, _winCommand, _timerService);
}

void FinishController::OnTriggerEnter(Platform::Collider& other) {
    if (_truckTriggered || _truck == nullptr) {
        return;
    }
    // The truck's colliders sit on children of its root, where the TruckView is.
    Platform::Transform* parent = other.GetTransform().Parent();
    if (parent == nullptr) {
        return;
    }
    TruckView* truck = parent->GetComponent<TruckView>();
    // A TruckView that is not the service's current truck does not finish the level.
    if (truck == nullptr || truck != _truck->Truck()) {
        return;
    }
    // Set before the routine starts, so further colliders of the same truck cannot start a second
    // one during the delay.
    _truckTriggered = true;
    truck->SetGears(TruckView::GearsModeType::Brake);
    truck->SetFinished(true);
    if (_timerService != nullptr) {
        _timerService->Stop();
    }
    StartRoutine(Finish());
}

Platform::Routine FinishController::Finish() {
    co_await Platform::WaitForSeconds{_delay};
    if (_winCommand != nullptr) {
        Commands::BaseCommandExtensions::Execute(*_winCommand);
    }
    if (Platform::Animator* animator = _activateAnimator.Get()) {
        animator->SetEnabled(true);
    }
    for (const Platform::Ref<Platform::GameObject>& go : _activateGos) {
        if (go) {
            go->SetActive(true);
        }
    }
    // Needs no null check: the routine is started only after OnTriggerEnter has found _truck set.
    _truck->ActivateWinObjects();
}

} // namespace Quorvane
