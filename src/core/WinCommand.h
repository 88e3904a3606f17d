#pragma once

#include "core/BaseCommand.h"
#include "platform/di/Deps.h"

namespace Quorvane {
class GameViewModel;
}

namespace Quorvane::Commands {

// Records a win: the finish requests it once the truck has been in the finish for its delay.
class WinCommand final : public BaseCommand<> {
public:
    using Dependencies = Platform::Deps<GameViewModel>;
    explicit WinCommand(GameViewModel& gameView) : _gameView(gameView) {}

protected:
    void OnExecute() override;

private:
    GameViewModel& _gameView;
};

} // namespace Quorvane::Commands
