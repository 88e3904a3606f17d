/*
 * Drives the shared TimerService from the frame loop: Start arms it, Update counts it down and, on
 * expiry, creates and runs a LoseCommand through the injected factory.
 */
#include "core/TimerLoseController.h"

#include "core/BaseCommandExtensions.h"
#include "core/LoseCommand.h"
#include "core/TimerService.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/di/Injector.h"

namespace Quorvane {

void TimerLoseController::Fields(Platform::FieldVisitor& v) {
    v("_time", _time);
}

void TimerLoseController::Inject(Platform::Injector& in) {
    in(_timerService, _loseCommand);
}

void TimerLoseController::Start() {
    if (_timerService != nullptr) {
        _timerService->Start(_time);
    }
}

void TimerLoseController::Update() {
    if (_timerService == nullptr) {
        return;
    }
    // Armed or not; only an armed timer loses the run.
    _timerService->Update(Platform::Time::DeltaTime());
    if (!_timerService->Expired()) {
        return;
    }
    if (_loseCommand != nullptr) {
        Commands::BaseCommandExtensions::Execute(*_loseCommand, Services::FailReason::Slow);
    }
    // Disarms the timer so that the next frames don't ask for the loss again; this happens even
    // without a command factory.
    _timerService->Stop();
}

} // namespace Quorvane
