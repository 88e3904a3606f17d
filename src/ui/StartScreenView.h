#pragma once

#include "platform/core/Behaviour.h"

namespace Quorvane {

class GameViewModel;

namespace Services {
class UserDataService;
}

// The title screen. Its operations are bound to the screen's buttons.
class StartScreenView final : public Platform::Behaviour {
public:
    void Inject(Platform::Injector& in) override;

    // The player's current level.
    void StartLevel();
    // The last level of the list, without analytics and without touching the saved progress.
    void StartTestLevel();
    // Back to the first level with haptics on.
    void DropProgress();

private:
    GameViewModel* _gameViewModel = nullptr;
    Services::UserDataService* _userDataService = nullptr;
};

} // namespace Quorvane
