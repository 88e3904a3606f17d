#include "app/AutoPlayer.h"

#include "core/GameContext.h"
#include "core/GameViewModel.h"
#include "core/LevelsService.h"
#include "core/StatService.h"
#include "platform/core/Time.h"
#include "platform/di/Container.h"
#include "platform/json/JsonObjectWriter.h"
#include "road/RoadPathService.h"
#include "road/RoadService.h"
#include "truck/TruckService.h"

#include <fmt/format.h>

namespace Quorvane {

namespace {
// A person takes a moment to press start once a screen is up.
constexpr std::uint64_t FramesBeforeStart = 30;
// A run that has not ended by then never will (the longest levels last about a minute).
constexpr double RunTimeout = 600.0;
} // namespace

AutoPlayer::AutoPlayer(GameContext& context, int runs, std::FILE* out, bool steer)
    : _context(context), _steer(steer), _runs(runs), _out(out) {}

bool AutoPlayer::Attach() {
    if (_game != nullptr) {
        return true;
    }
    Platform::Container* container = _context.GetContainer();
    if (container == nullptr) {
        return false; // a level opened on its own: the main scene is still on its way
    }
    _game = &container->Resolve<GameViewModel>();
    _levels = &container->Resolve<Services::LevelsService>();
    _stats = &container->Resolve<Services::StatService>();
    _truck = &container->Resolve<Services::TruckService>();
    if (_steer) {
        _hands.emplace(container->Resolve<Services::RoadPathService>(),
                       container->Resolve<Services::RoadService::Settings>().RoadWidth());
    }
    // However a level starts (the start button, or a launcher forcing it), a run begins.
    _levelStart = _game->LevelStart.Subscribe([this](const std::function<void()>&) { Begin(); });
    _win = _game->Win.Subscribe([this] { Finish("win", nullptr); });
    _lose = _game->Lose.Subscribe([this] {
        const std::string reason(Platform::EnumName(_game->LastFailReason()));
        Finish("lose", reason.empty() ? "Unknown" : reason.c_str());
    });
    _stateFrame = Platform::Time::FrameCount();
    if (!_game->SelectedLevel().empty()) {
        Begin(); // a launcher started its level before we were listening
    }
    return true;
}

void AutoPlayer::Begin() {
    _level = _levels->VisibleCurrentLevel();
    _state = State::Running;
    _stateFrame = Platform::Time::FrameCount();
}

void AutoPlayer::Frame() {
    if (!Attach()) {
        return;
    }
    const std::uint64_t frame = Platform::Time::FrameCount();
    if (_state == State::Idle) {
        if (!Done() && frame - _stateFrame >= FramesBeforeStart) {
            _game->StartCurrentLevel(); // raises LevelStart: Begin
        }
        return;
    }
    if (_hands) {
        _hands->Frame(_truck->Truck());
    }
    const double elapsed =
        static_cast<double>(frame - _stateFrame) * static_cast<double>(Platform::Time::UnscaledDeltaTime());
    if (_error.empty() && elapsed > RunTimeout) {
        _error = fmt::format("the run of level {} ('{}') did not end within {} s", _level,
                             _game->SelectedLevel(), RunTimeout);
    }
}

void AutoPlayer::Finish(const char* result, const char* reason) {
    if (_state != State::Running) {
        return;
    }
    Platform::JsonObjectWriter line;
    line.Add("level", _level)
        .Add("scene", _game->SelectedLevel())
        .Add("result", std::string_view(result))
        .Add("reason", reason ? Platform::Json(reason) : Platform::Json(nullptr))
        .Add("time", _stats->TimeSinceLevelStarted())
        .Add("zombies_slain", _stats->ZombieSlain())
        .Add("pizzas", _stats->PizzaCount())
        .Add("frames", static_cast<std::int64_t>(Platform::Time::FrameCount() - _stateFrame));
    std::fprintf(_out, "%s\n", line.Dump(false).c_str());
    std::fflush(_out);
    if (_hands) {
        _hands->Release();
    }
    ++_finishedRuns;
    _state = State::Idle;
    _stateFrame = Platform::Time::FrameCount();
}

} // namespace Quorvane
