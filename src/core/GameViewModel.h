#pragma once

#include "core/FailReason.h"
#include "platform/core/Event.h"
#include "platform/di/Deps.h"
#include "platform/json/JsonObjectWriter.h"
#include "platform/sdk/IPublishingSdk.h"

#include <functional>
#include <string>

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
// LevelStart, Win and Lose; the commands call SetWin and SetLose.
class GameViewModel {
public:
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
    // Starts a level without analytics and without touching the saved index. Indices wrap both
    // ways: -1 is the last level of the list. With an empty level list nothing names a level; the
    // request is then logged as an error and changes nothing.
    void ForceStartLevel(int index);
    // A name outside the build list is logged as an error and changes nothing.
    void ForceStartLevel(const std::string& name);
    // The level is loaded and the truck spawned: the run begins.
    void LaunchTruck();
    void SetWin();
    void SetLose(Services::FailReason failReason);
    // After a rewarded advertisement: the level counts as completed and the next one starts.
    void SkipLevel();
    // Disallows pausing and leaves a pause.
    void Clear();

    // Why the last run was lost; Unknown before any loss.
    Services::FailReason LastFailReason() const { return _lastFailReason; }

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

private:
    void GameWin();
    void GameLose(Services::FailReason failReason);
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
    Platform::Subscription _chunkIncreased;
};

} // namespace Quorvane
