#include "core/LoadSelectedLevel.h"

#include "core/GameViewModel.h"
#include "core/LevelsService.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/di/Injector.h"

#include <fmt/format.h>

namespace Quorvane {

void LoadSelectedLevel::Inject(Platform::Injector& in) {
    in(_gameViewModel, _levelsService);
}

Platform::Routine LoadSelectedLevel::Run() {
    // Every run waits for its own load, also when the sequence runs a second time.
    _levelLoaded = false;
    _loadFailed = false;
    _failure.clear();
    if (_gameViewModel == nullptr || _levelsService == nullptr) {
        Platform::Log::Error(
            fmt::format("LoadSelectedLevel on '{}' was not injected; no level is loaded", Name()), this);
        co_return;
    }
    // The routine runs on the sequence and may outlive this action: from here on, reach the action
    // only through `self`.
    const Platform::Ref<LoadSelectedLevel> self(this);
    GameViewModel* game = _gameViewModel;
    const GameViewModel::RunId run = game->CurrentRun();
    _levelsService->StartLevel(
        game->SelectedLevel(),
        [self] {
            if (self) {
                self->LevelLoaded();
            }
        },
        [self](const std::string& reason) {
            if (self) {
                self->LevelFailed(reason);
            }
        });
    if (!_levelLoaded && !_loadFailed) {
        co_await Platform::WaitUntil([self] { return !self || self->_levelLoaded || self->_loadFailed; });
    }
    if (!self) {
        co_return;
    }
    if (self->_loadFailed) {
        game->LevelLoadFailed(run, self->_failure);
        // Stays here until the next start runs the sequence again.
        co_await Platform::WaitWhile([] { return true; });
        co_return;
    }
    game->LaunchTruck();
}

} // namespace Quorvane
