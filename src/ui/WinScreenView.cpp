/*
 * Forwards the screen's two operations to the injected view model; until Inject has supplied one,
 * the pointer is null and both do nothing.
 */
#include "ui/WinScreenView.h"

#include "core/GameViewModel.h"
#include "platform/di/Injector.h"

namespace Quorvane {

void WinScreenView::Inject(Platform::Injector& in) {
    in(_gameViewModel);
}

void WinScreenView::StartLevel() {
    if (_gameViewModel != nullptr) {
        _gameViewModel->StartCurrentLevel();
    }
}

void WinScreenView::StartTestLevel() {
    if (_gameViewModel != nullptr) {
        _gameViewModel->ForceStartLevel(-1);
    }
}

} // namespace Quorvane
