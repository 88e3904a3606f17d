/*
 * Forwards the title screen's button operations to the injected game view model and user data
 * service. An operation whose service was not injected does nothing.
 */
#include "ui/StartScreenView.h"

#include "core/GameViewModel.h"
#include "core/UserDataService.h"
#include "platform/di/Injector.h"

namespace Quorvane {

void StartScreenView::Inject(Platform::Injector& in) {
    in(_gameViewModel, _userDataService);
}

void StartScreenView::StartLevel() {
    if (_gameViewModel != nullptr) {
        _gameViewModel->StartCurrentLevel();
    }
}

void StartScreenView::StartTestLevel() {
    if (_gameViewModel != nullptr) {
        // -1 wraps to the last level of the list.
        _gameViewModel->ForceStartLevel(-1);
    }
}

// Clears the stored data only; no level is started from here.
void StartScreenView::DropProgress() {
    if (_userDataService != nullptr) {
        _userDataService->ClearData();
    }
}

} // namespace Quorvane
