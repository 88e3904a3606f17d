/*
 * Passes the win on to the game view model's SetWin.
 */
#include "core/WinCommand.h"

#include "core/GameViewModel.h"

namespace Quorvane::Commands {

void WinCommand::OnExecute() {
    _gameView.SetWin();
}

} // namespace Quorvane::Commands
