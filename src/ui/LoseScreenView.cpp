/*
 * Passes the loss screen's button presses to the game model, with a skip going through a rewarded
 * advertisement first. Nothing is kept here between presses, and without a model the two start
 * operations do nothing.
 */
#include "ui/LoseScreenView.h"

#include "core/GameViewModel.h"
#include "platform/core/Log.h"
#include "platform/di/Injector.h"
#include "platform/sdk/IPublishingSdk.h"

namespace Quorvane {

void LoseScreenView::Inject(Platform::Injector& in) {
    in(_gameViewModel, _sdk);
}

void LoseScreenView::StartLevel() {
    if (_gameViewModel != nullptr) {
        _gameViewModel->StartCurrentLevel();
    }
}

void LoseScreenView::StartTestLevel() {
    if (_gameViewModel != nullptr) {
        _gameViewModel->ForceStartLevel(-1);
    }
}

void LoseScreenView::SkipLevel() {
    if (_gameViewModel == nullptr || _sdk == nullptr) {
        Platform::Log::ErrorFormat("LoseScreenView on '{}' was not injected; the level is not skipped",
                                   Name());
        return;
    }
    // The model outlives every screen, so the reward may arrive on any later frame.
    GameViewModel* game = _gameViewModel;
    // The callback captures the model's pointer rather than `this`, so it still works if the
    // screen is gone by then.
    _sdk->ShowRewarded(SkipPlacement, [game](bool rewarded) {
        if (rewarded) {
            game->SkipLevel();
        }
    });
}

} // namespace Quorvane
