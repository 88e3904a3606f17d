#pragma once

#include "core/FailReason.h"
#include "platform/core/Event.h"
#include "platform/di/Deps.h"
#include "platform/json/JsonObjectWriter.h"
#include "platform/sdk/IPublishingSdk.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace Quorvane::Services {
class CameraService;
class LevelsService;
class PauseService;
class StatService;
class TimerService;
class TruckService;
} // namespace Quorvane::Services

namespace Quorvane {

// The one model of the game's flow: starts levels, launches the truck once a level is loaded, and
// turns a win, a loss or a skip into analytics events and progress. The screen layer listens to
// LevelStart, Win, Lose and LoadFailed; the commands call SetWin, RequestLose and SetLose.
//
// Every start opens a new run, and a run ends once: the first win or loss request decides it, and
// any later request for it, or for an earlier run, is dropped with a debug line.
class GameViewModel {
public:
    using RunId = std::uint32_t;
    enum class RunState {
        None,    // no level started yet
        Loading, // started, the level is loading
        Playing, // the truck is launched
        Losing,  // a loss was requested; it is recorded after the lose command's delay
        Won,
        Lost,
        LoadFailed, // the level could not be loaded; the flow is back on the launch screen
    };

    // The publishing SDK comes last: it is the one dependency that is not a game service.
    using Dependencies =
        Platform::Deps<Services::CameraService, Services::TruckService, Services::LevelsService,
                       Services::StatService, Services::PauseService, Services::TimerService,
                       Platform::IPublishingSdk>;

    GameViewModel(Services::CameraService& cameraService, Services::TruckService& truckService,
                  Services::LevelsService& levelsService, Services::StatService& statService,
                  Services::PauseService& pauseService, Services::TimerService& timerService,
                  Platform::IPublishingSdk& sdk);
    GameViewModel(const GameViewModel&) = delete;
    GameViewModel& operator=(const GameViewModel&) = delete;

    // Scene name of the level the level-start sequence loads next.
    const std::string& SelectedLevel() const { return _selectedLevel; }
    void SetSelectedLevel(std::string level) { _selectedLevel = std::move(level); }

    // Starts the player's current level and reports it as started.
    void StartCurrentLevel();
    // Starts a level without analytics. Indices wrap both ways: -1 is the last level of the list.
    // With an empty level list nothing names a level; the request is then logged as an error and
    // changes nothing.
    void ForceStartLevel(int index);
    // A name outside the build list is logged as an error and changes nothing. A level of the level
    // list becomes the saved current level (in the saved index's round of the list), so that the
    // HUD, a win and a retry all mean the level being played.
    void ForceStartLevel(const std::string& name);
    // The level is loaded and the truck spawned: the run begins.
    void LaunchTruck();
    // The level of the current run could not be loaded: reported once as an error naming the scene,
    // then LoadFailed is raised (the screens go back to the launch sequence).
    // A failure for an earlier run is dropped.
    void LevelLoadFailed(RunId run, const std::string& reason);
    // Records a win for the playing run.
    void SetWin();
    // The lose command's request: decides the playing run as lost. Returns the run to hand to the
    // delayed SetLose; none when no run is playing (the request is dropped).
    std::optional<RunId> RequestLose(Services::FailReason failReason);
    // Records a loss for the current run, playing or losing.
    void SetLose(Services::FailReason failReason);
    // Records a loss for that run, unless it is no longer the current run or is decided already.
    void SetLose(RunId run, Services::FailReason failReason);
    // After a rewarded advertisement: the level counts as completed and the next one starts.
    void SkipLevel();
    // Leaves the run for the start screen: the level scenes go, nothing is reported for a run left
    // unfinished (a loss already decided still counts), and Home is raised.
    void ReturnHome();
    // Disallows pausing and leaves a pause.
    void Clear();

    // Why the last run was lost; Unknown before any loss.
    Services::FailReason LastFailReason() const { return _lastFailReason; }
    // The run the last start opened; 0 before any start.
    RunId CurrentRun() const { return _run; }
    RunState CurrentRunState() const { return _runState; }

    // One compact line of JSON.
    template <class TData>
    static std::string Serialize(const TData& data) {
        return Platform::JsonSerialize(data, false);
    }

    // Raised to start a level; the handler runs the level-start sequence and calls the callback
    // once the sequence has finished.
    Platform::Event<std::function<void()>> LevelStart;
    Platform::Event<> Win;
    Platform::Event<> Lose;
    // Raised with what LevelLoadFailed logged: which level could not be loaded and why.
    Platform::Event<const std::string&> LoadFailed;
    // Raised by ReturnHome once the level is gone.
    Platform::Event<> Home;

private:
    // Opens a new run for the start that is under way.
    void BeginRun();
    // True when a request of that kind may act on `run` in one of the `accepted` states; otherwise
    // logs a debug line saying why it is dropped.
    bool Accepts(RunId run, std::initializer_list<RunState> accepted, std::string_view request) const;
    void GameWin();
    // `raiseLose` false: the loss of a run that a new start cut short is recorded without its screen.
    void GameLose(Services::FailReason failReason, bool raiseLose = true);
    void OnChunkIncreased();
    void TrackChunkStarted();

    Services::CameraService& _cameraService;
    Services::TruckService& _truckService;
    Services::LevelsService& _levelsService;
    Services::StatService& _statService;
    Services::PauseService& _pauseService;
    Services::TimerService& _timerService;
    Platform::IPublishingSdk& _sdk;
    std::string _selectedLevel;
    Services::FailReason _lastFailReason = Services::FailReason::Unknown;
    RunId _run = 0;
    RunState _runState = RunState::None;
    // The reason of the requested loss while the run is Losing.
    Services::FailReason _pendingFailReason = Services::FailReason::Unknown;
    // The last run whose truck was launched.
    RunId _launchedRun = 0;
    Platform::Subscription _chunkIncreased;
};

} // namespace Quorvane
