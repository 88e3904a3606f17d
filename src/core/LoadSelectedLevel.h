#pragma once

#include "UnSec/SequenceAction.h"

#include <string>

namespace Quorvane {

class GameViewModel;

namespace Services {
class LevelsService;
}

// The level-start sequence's load step: loads the level the game flow selected, waits until it is
// ready (path registered, truck spawned, pausing allowed), then launches the truck. A level that
// cannot be loaded is handed to the game flow as a failure, and the step never ends: the rest of
// the start sequence (the HUD) is not for a level that is not there.
class LoadSelectedLevel final : public UnSec::SequenceAction {
public:
    static constexpr UnSec::SequenceActionInfoAttribute SequenceActionInfo{"Load Selected Level", ""};

    void Inject(Platform::Injector& in) override;
    Platform::Routine Run() override;
    std::string ListDescription() const override { return ""; }

    // The levels service's callback: the level is ready.
    void LevelLoaded() { _levelLoaded = true; }
    bool IsLevelLoaded() const { return _levelLoaded; }
    // The levels service's failure callback.
    void LevelFailed(const std::string& reason) {
        _loadFailed = true;
        _failure = reason;
    }

private:
    GameViewModel* _gameViewModel = nullptr;
    Services::LevelsService* _levelsService = nullptr;

    // Run time.
    bool _levelLoaded = false;
    bool _loadFailed = false;
    std::string _failure;
};

} // namespace Quorvane
