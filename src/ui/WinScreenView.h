#pragma once

#include "platform/core/Behaviour.h"

namespace Quorvane {

class GameViewModel;

// The screen after a win. Its operations are bound to the screen's buttons.
class WinScreenView final : public Platform::Behaviour {
public:
    void Inject(Platform::Injector& in) override;

    // The next level: a win has already moved the saved index on.
    void StartLevel();
    // The last level of the list, without analytics and without touching the saved progress.
    void StartTestLevel();

private:
    GameViewModel* _gameViewModel = nullptr;
};

} // namespace Quorvane
