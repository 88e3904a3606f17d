/*
 * Forwards the click to the injected PauseService, which decides whether pausing is allowed;
 * without a service nothing happens.
 */
#include "core/PauseController.h"

#include "core/PauseService.h"
#include "platform/di/Injector.h"

namespace Quorvane {

void PauseController::Inject(Platform::Injector& in) {
    in(_pauseService);
}

void PauseController::Pause() {
    if (_pauseService != nullptr) {
        _pauseService->Pause();
    }
}

} // namespace Quorvane
