/*
 * Carries a level from start to result and turns the outcome into analytics calls, saved progress
 * and events. A start opens a new run id, unloads the old level and raises LevelStart; LaunchTruck
 * then moves the run to Playing, and a win or a loss closes it. The run id and the state together
 * decide which requests count, so a delayed loss or load failure from an abandoned run cannot
 * touch its successor. BeginRun has to precede the other steps of a start, because a pending loss
 * still reads the old run's statistics.
 */
#include "core/GameViewModel.h"

#include "camera/CameraService.h"
#include "core/LevelCompletedData.h"
#include "core/LevelFailedData.h"
#include "core/LevelsService.h"
#include "core/PauseService.h"
#include "core/StatService.h"
#include "core/TimerService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/sdk/IPublishingSdk.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

#include <fmt/format.h>
#include <utility>

namespace Quorvane {

namespace {
// The texts complete the sentences logged by Accepts. The switch has no default, so a compiler
// that checks enum switches can point out a state added without a text.
const char* StateText(GameViewModel::RunState state) {
    switch (state) {
    case GameViewModel::RunState::None:
        return "not started";
    case GameViewModel::RunState::Loading:
        return "loading";
    case GameViewModel::RunState::Playing:
        return "playing";
    case GameViewModel::RunState::Losing:
        return "being lost";
    case GameViewModel::RunState::Won:
        return "won";
    case GameViewModel::RunState::Lost:
        return "lost";
    case GameViewModel::RunState::LoadFailed:
        return "failed to load";
    }
    return "unknown";
}
} // namespace

GameViewModel::GameViewModel(Services::CameraService& cameraService, Services::TruckService& truckService,
                             Services::LevelsService& levelsService, Services::StatService& statService,
                             Services::PauseService& pauseService, Services::TimerService& timerService,
                             Platform::IPublishingSdk& sdk)
    : _cameraService(cameraService), _truckService(truckService), _levelsService(levelsService),
      _statService(statService), _pauseService(pauseService), _timerService(timerService), _sdk(sdk) {
    // The handler captures this, which stays valid because the model can be neither copied nor
    // assigned.
    _chunkIncreased = _statService.ChunkIncreased.Subscribe([this] { OnChunkIncreased(); });
}

// Pausing is forbidden before the resume and stays so until LevelsService::LoadLevel allows it
// again for the next level.
void GameViewModel::Clear() {
    _pauseService.SetCanBePaused(false);
    if (_pauseService.IsPaused()) {
        _pauseService.Resume();
    }
}

void GameViewModel::BeginRun() {
    // Must run before the id changes: GameLose sets the state to Lost, which the new run then
    // replaces with Loading.
    if (_runState == RunState::Losing) {
        // The loss was decided before this start cut its delay short: it counts, without its screen.
        GameLose(_pendingFailReason, false);
    }
    ++_run;
    _runState = RunState::Loading;
}

bool GameViewModel::Accepts(RunId run, std::initializer_list<RunState> accepted,
                            std::string_view request) const {
    // The two messages tell a wrong state from an outdated run. A load failure for run 2 while run
    // 3 loads gives "A load failure for run 2 dropped: run 3 is loading".
    if (run == _run) {
        for (const RunState state : accepted) {
            if (state == _runState) {
                return true;
            }
        }
        Platform::Log::Debug(
            fmt::format("{} for run {} dropped: the run is {}", request, run, StateText(_runState)));
    } else {
        Platform::Log::Debug(
            fmt::format("{} for run {} dropped: run {} is {}", request, run, _run, StateText(_runState)));
    }
    return false;
}

void GameViewModel::StartCurrentLevel() {
    BeginRun();
    Clear();
    // LevelsService::LoadLevel waits on this flag and does not reset it. Left true from the
    // previous level, it would end the wait before the new road path has registered.
    _levelsService.SetPathRegistered(false);
    _levelsService.UnloadAllScenes();
    _levelsService.SetPlayingLevel(_levelsService.CurrentLevel());
    _sdk.TrackLevelStarted(_levelsService.VisibleCurrentLevel());
    // The saved index may lie past the end of the list; GetLevelName wraps it, so index 7 of 5
    // levels selects position 2.
    _selectedLevel = _levelsService.GetLevelName(_levelsService.CurrentLevel());
    const RunId run = _run;
    // Also called when a later start cuts the sequence short; a run that never launched sends nothing.
    LevelStart.Raise([this, run] {
        // If start 4 cuts run 3 short before its truck launches, _launchedRun never becomes 3 and
        // no chunk event goes out for it.
        if (_launchedRun == run) {
            TrackChunkStarted();
        }
    });
}

void GameViewModel::ForceStartLevel(int index) {
    // An empty list has to be caught here, since the remainder below would divide by zero.
    const int count = _levelsService.Count();
    if (count == 0) {
        Platform::Log::Error(
            fmt::format("ForceStartLevel({}): the level list is empty, no level is started", index));
        return;
    }
    // Wrapped from the end for negative indices, so that every index names a level.
    const int wrapped = ((index % count) + count) % count;
    // With 5 levels, index -1 becomes (-1 + 5) % 5 = 4, and index 7 becomes (2 + 5) % 5 = 2.
    ForceStartLevel(_levelsService.GetLevelName(wrapped));
}

void GameViewModel::ForceStartLevel(const std::string& name) {
    Platform::Engine* engine = Platform::Engine::CurrentOrNull();
    // Checked before BeginRun, so a rejected name leaves the running level and its state as they
    // were.
    if (name.empty() || engine == nullptr || engine->Scenes().GetBuildIndex(name) < 0) {
        Platform::Log::Error(fmt::format(
            "ForceStartLevel(\"{}\"): no scene of that name in the build list, no level is started", name));
        return;
    }
    BeginRun();
    Clear();
    _levelsService.SetPathRegistered(false);
    _levelsService.UnloadAllScenes();
    _selectedLevel = name;
    // A level of the list is saved as the current one, in the saved index's round of the list, so
    // that the HUD shows it, a win advances from it and a retry plays it again.
    const int current = _levelsService.CurrentLevel();
    // A saved index that already names this level is kept. That matters when a scene is listed
    // twice, because IndexOf finds just the first position.
    const int position = _levelsService.IndexOf(name);
    if (position >= 0 && _levelsService.GetLevelName(current) != name) {
        const int count = _levelsService.Count();
        const int round = current >= 0 ? current / count : 0;
        // With 10 levels, saved index 23 and a level at position 4, the round is 2 and the new
        // saved index 24.
        _levelsService.SetCurrentLevel(round * count + position);
    }
    _levelsService.SetPlayingLevel(_levelsService.CurrentLevel());
    // The empty callback keeps the first chunk of a forced start out of analytics.
    LevelStart.Raise([] {});
}

void GameViewModel::LaunchTruck() {
    // A run that is already decided keeps its state; a launch cannot turn it back into Playing.
    if (_runState == RunState::Loading) {
        _runState = RunState::Playing;
    }
    _launchedRun = _run;
    _statService.SetTruckZPosition(0.0f);
    _cameraService.SetStartData();
    if (TruckView* truck = _truckService.Truck()) {
        truck->SetGears(TruckView::GearsModeType::Gears2);
    }
}

void GameViewModel::LevelLoadFailed(RunId run, const std::string& reason) {
    if (!Accepts(run, {RunState::Loading}, "A load failure")) {
        return;
    }
    // Leaving Loading first makes Accepts drop a second failure report for the same run.
    _runState = RunState::LoadFailed;
    Clear();
    const std::string message = fmt::format("Level '{}' could not be loaded: {}", _selectedLevel, reason);
    Platform::Log::Error(message + "; the start screen is shown again");
    LoadFailed.Raise(message);
}

// A run that is Losing is refused too: once a loss has been requested, reaching the finish during
// its delay no longer wins.
void GameViewModel::SetWin() {
    if (!Accepts(_run, {RunState::Playing}, "A win")) {
        return;
    }
    _runState = RunState::Won;
    _timerService.Stop();
    Platform::Log::Info("Win");
    GameWin();
}

std::optional<GameViewModel::RunId> GameViewModel::RequestLose(Services::FailReason failReason) {
    if (!Accepts(_run, {RunState::Playing}, fmt::format("A loss ({})", Platform::EnumName(failReason)))) {
        return std::nullopt;
    }
    // The run is only marked here; GameLose records it when the delayed SetLose arrives. If run 4
    // has started by then, BeginRun has already recorded the loss and the late call for run 3 is
    // dropped.
    _runState = RunState::Losing;
    _pendingFailReason = failReason;
    return _run;
}

void GameViewModel::GameWin() {
    Clear();
    Services::LevelCompletedData data;
    data.Time = _statService.TimeSinceLevelStarted();
    const std::string extra = Serialize(data);
    // Asked before LevelPassed raises the saved index, so the prompt belongs to a win on index 0.
    if (_levelsService.CurrentLevel() == 0) {
        _sdk.ShowRateAppPrompt();
    }
    _sdk.TrackLevelCompleted("", _levelsService.VisibleCurrentLevel(), _statService.ZombieSlain(), extra);
    _levelsService.SetPathRegistered(false);
    // UnloadScene finds the scene through the saved level index, so it has to come before
    // LevelPassed moves that index on.
    _levelsService.UnloadScene();
    _levelsService.LevelPassed();
    Win.Raise();
}

void GameViewModel::SetLose(Services::FailReason failReason) {
    SetLose(_run, failReason);
}

void GameViewModel::SetLose(RunId run, Services::FailReason failReason) {
    if (!Accepts(run, {RunState::Playing, RunState::Losing},
                 fmt::format("A loss ({})", Platform::EnumName(failReason)))) {
        return;
    }
    GameLose(failReason);
}

// The level scenes and the saved index are left alone, so a following StartCurrentLevel plays the
// same level again.
void GameViewModel::GameLose(Services::FailReason failReason, bool raiseLose) {
    _runState = RunState::Lost;
    _timerService.Stop();
    Platform::Log::Info("Lose");
    Clear();
    _lastFailReason = failReason;
    Services::LevelFailedData data;
    data.Time = _statService.TimeSinceLevelStarted();
    data.FailReason = failReason;
    data.LevelPercent = Services::LevelFailedData::ToLevelPercent(_statService.LevelProgress());
    _sdk.TrackLevelFailed("", _levelsService.VisibleCurrentLevel(), _statService.ZombieSlain(),
                          Serialize(data));
    if (raiseLose) {
        Lose.Raise();
    }
}

void GameViewModel::SkipLevel() {
    // Time keeps its default of 0, as a skip has no completion time to report.
    Services::LevelCompletedData data;
    data.CompleteType = Services::CompleteType::Skip;
    _sdk.TrackLevelCompleted("", _levelsService.VisibleCurrentLevel(), _statService.ZombieSlain(),
                             Serialize(data));
    _levelsService.SetPathRegistered(false);
    _levelsService.UnloadAllScenes();
    // The saved index moves on before StartCurrentLevel reads it; the other way round, the skipped
    // level would start again.
    _levelsService.LevelPassed();
    StartCurrentLevel();
}

void GameViewModel::ReturnHome() {
    if (_runState == RunState::Losing) {
        GameLose(_pendingFailReason, false);
    }
    // Before the first start there is no run to leave, so the id stays 0.
    if (_runState != RunState::None) {
        // Any request still on its way for the run left behind is dropped.
        ++_run;
        _runState = RunState::None;
    }
    _timerService.Stop();
    Clear();
    _levelsService.SetPathRegistered(false);
    _levelsService.UnloadAllScenes();
    Home.Raise();
}

void GameViewModel::OnChunkIncreased() {
    // The finished chunk is reported before the one that follows it, which keeps the events in
    // playing order.
    _sdk.TrackChunkCompleted();
    TrackChunkStarted();
}

void GameViewModel::TrackChunkStarted() {
    // Chunk indices count from 0 and are reported from 1: index 0 is sent as 1.
    _sdk.TrackChunkStarted(_statService.CurrentChunkName(), _statService.CurrentChunkIndex() + 1);
}

} // namespace Quorvane
