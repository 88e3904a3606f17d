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

GameViewModel::GameViewModel(Services::CameraService& cameraService, Services::TruckService& truckService,
                             Services::LevelsService& levelsService, Services::StatService& statService,
                             Services::PauseService& pauseService, Services::TimerService& timerService,
                             Platform::IPublishingSdk& sdk)
    : _cameraService(cameraService), _truckService(truckService), _levelsService(levelsService),
      _statService(statService), _pauseService(pauseService), _timerService(timerService), _sdk(sdk) {
    _chunkIncreased = _statService.ChunkIncreased.Subscribe([this] { OnChunkIncreased(); });
}

void GameViewModel::Clear() {
    _pauseService.SetCanBePaused(false);
    if (_pauseService.IsPaused()) {
        _pauseService.Resume();
    }
}

void GameViewModel::StartCurrentLevel() {
    Clear();
    _levelsService.SetPathRegistered(false);
    _levelsService.UnloadAllScenes();
    _sdk.TrackLevelStarted(_levelsService.VisibleCurrentLevel());
    _selectedLevel = _levelsService.GetLevelName(_levelsService.CurrentLevel());
    LevelStart.Raise([this] { TrackChunkStarted(); });
}

void GameViewModel::ForceStartLevel(int index) {
    const int count = _levelsService.Count();
    if (count == 0) {
        Platform::Log::Error(
            fmt::format("ForceStartLevel({}): the level list is empty, no level is started", index));
        return;
    }
    // Wrapped from the end for negative indices, so that every index names a level.
    const int wrapped = ((index % count) + count) % count;
    ForceStartLevel(_levelsService.GetLevelName(wrapped));
}

void GameViewModel::ForceStartLevel(const std::string& name) {
    Platform::Engine* engine = Platform::Engine::CurrentOrNull();
    if (name.empty() || engine == nullptr || engine->Scenes().GetBuildIndex(name) < 0) {
        Platform::Log::Error(fmt::format(
            "ForceStartLevel(\"{}\"): no scene of that name in the build list, no level is started", name));
        return;
    }
    Clear();
    _levelsService.SetPathRegistered(false);
    _levelsService.UnloadAllScenes();
    _selectedLevel = name;
    LevelStart.Raise([] {});
}

void GameViewModel::LaunchTruck() {
    _statService.SetTruckZPosition(0.0f);
    _cameraService.SetStartData();
    if (TruckView* truck = _truckService.Truck()) {
        truck->SetGears(TruckView::GearsModeType::Gears2);
    }
}

void GameViewModel::SetWin() {
    _timerService.Stop();
    Platform::Log::Info("Win");
    GameWin();
}

void GameViewModel::GameWin() {
    Clear();
    Services::LevelCompletedData data;
    data.Time = _statService.TimeSinceLevelStarted();
    const std::string extra = Serialize(data);
    if (_levelsService.CurrentLevel() == 0) {
        _sdk.ShowRateAppPrompt();
    }
    _sdk.TrackLevelCompleted("", _levelsService.VisibleCurrentLevel(), _statService.ZombieSlain(), extra);
    _levelsService.SetPathRegistered(false);
    _levelsService.UnloadScene();
    _levelsService.LevelPassed();
    Win.Raise();
}

void GameViewModel::SetLose(Services::FailReason failReason) {
    _timerService.Stop();
    Platform::Log::Info("Lose");
    GameLose(failReason);
}

void GameViewModel::GameLose(Services::FailReason failReason) {
    Clear();
    _lastFailReason = failReason;
    Services::LevelFailedData data;
    data.Time = _statService.TimeSinceLevelStarted();
    data.FailReason = failReason;
    data.LevelPercent = Services::LevelFailedData::ToLevelPercent(_statService.LevelProgress());
    _sdk.TrackLevelFailed("", _levelsService.VisibleCurrentLevel(), _statService.ZombieSlain(),
                          Serialize(data));
    Lose.Raise();
}

void GameViewModel::SkipLevel() {
    Services::LevelCompletedData data;
    data.CompleteType = Services::CompleteType::Skip;
    _sdk.TrackLevelCompleted("", _levelsService.VisibleCurrentLevel(), _statService.ZombieSlain(),
                             Serialize(data));
    _levelsService.SetPathRegistered(false);
    _levelsService.UnloadAllScenes();
    _levelsService.LevelPassed();
    StartCurrentLevel();
}

void GameViewModel::OnChunkIncreased() {
    _sdk.TrackChunkCompleted();
    TrackChunkStarted();
}

void GameViewModel::TrackChunkStarted() {
    _sdk.TrackChunkStarted(_statService.CurrentChunkName(), _statService.CurrentChunkIndex() + 1);
}

} // namespace Quorvane
