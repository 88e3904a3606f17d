#pragma once

#include "app/AutoSteer.h"
#include "platform/core/Event.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace Quorvane {

class GameContext;
class GameViewModel;
namespace Services {
class LevelsService;
class StatService;
class TruckService;
} // namespace Services

// Plays level after level as a person would: presses start, lets the truck drive, and after a
// win or a loss presses start again. Prints one JSON line per finished run.
class AutoPlayer {
public:
    // With `steer` false the player never touches the steering (it only presses start).
    AutoPlayer(GameContext& context, int runs, std::FILE* out, bool steer = true);

    // Called once per frame after the engine stepped.
    void Frame();
    bool Done() const { return _finishedRuns >= _runs; }
    // Non-empty when a run went wrong (never finished); says which.
    const std::string& Error() const { return _error; }

private:
    enum class State { Idle, Running };

    bool Attach();
    void Begin();
    void Finish(const char* result, const char* reason);

    GameContext& _context;
    GameViewModel* _game = nullptr;
    Services::LevelsService* _levels = nullptr;
    Services::StatService* _stats = nullptr;
    Services::TruckService* _truck = nullptr;
    bool _steer;
    std::optional<AutoSteer> _hands;
    int _runs;
    std::FILE* _out;
    State _state = State::Idle;
    int _finishedRuns = 0;
    int _level = 0;
    std::uint64_t _stateFrame = 0;
    std::string _error;
    Platform::Subscription _levelStart;
    Platform::Subscription _win;
    Platform::Subscription _lose;
};

} // namespace Quorvane
