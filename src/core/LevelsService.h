#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

#include <functional>
#include <string>
#include <vector>

namespace Quorvane::Services {

class PauseService;
class RoadPathService;
class StatService;
class TruckService;
class UserDataService;

// Knows the ordered list of level scenes, turns the saved level index into a scene name, loads a
// level scene next to the main scene and prepares it for play, and unloads level scenes.
class LevelsService final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    int Count() const { return static_cast<int>(_levels.size()); }
    // The saved index of the level the player plays next.
    int CurrentLevel() const;
    // The level number shown to the player and sent to analytics.
    int VisibleCurrentLevel() const { return CurrentLevel() + 1; }
    // Saves a new current level index (the progress file is written).
    void SetCurrentLevel(int level);
    // The level index of the run being played: the current level when it started. It stays when
    // a win advances the current level, so the HUD keeps the won level until the next start.
    // Before any start, the current level.
    int PlayingLevel() const { return _playingLevel >= 0 ? _playingLevel : CurrentLevel(); }
    int VisiblePlayingLevel() const { return PlayingLevel() + 1; }
    void SetPlayingLevel(int level) { _playingLevel = level; }

    // The scene of a level index: the levels repeat once the list is exhausted (index 10 of ten
    // levels is the first scene again). Empty when the index names no level: a negative index
    // with a negative remainder, or an empty list.
    std::string GetLevelName(int level) const;
    // Position of a scene in the level list; -1 when it is not listed.
    int IndexOf(const std::string& levelName) const;

    using FailedCallback = std::function<void(const std::string& reason)>;
    // Starts loading that scene on this component and returns at once. Once the level's road
    // path has registered, the level scene becomes the active scene, pausing is allowed and the
    // callback runs. The path-registered flag must have been cleared before (see SetPathRegistered).
    // A scene that does not load, has no usable road path or whose path does not register is
    // unloaded again and `failedCallback` says why; `finishedCallback` is then never called.
    void StartLevel(std::string levelName, std::function<void()> finishedCallback = {},
                    FailedCallback failedCallback = {});
    // Advances the saved level index by one (and saves the progress file).
    void LevelPassed();
    // Unloads the current level's scene, if a scene of that name is loaded; does not wait.
    void UnloadScene();
    // Unloads every loaded scene but the main scene (build index 0); does not wait.
    void UnloadAllScenes();
    void StopLevel();
    void StopAllLevels();

    // True once the road path of the level being loaded has registered; the game flow clears it
    // before every load.
    bool PathRegistered() const { return _pathRegistered; }
    void SetPathRegistered(bool registered) { _pathRegistered = registered; }

    const std::vector<std::string>& Levels() const { return _levels; }
    // Authoring and tests; the list does not change while the game runs.
    void SetLevels(std::vector<std::string> levels) { _levels = std::move(levels); }

protected:
    void Awake() override;

private:
    Platform::Routine LoadLevel(std::string level, std::function<void()> finishedCallback,
                                FailedCallback failedCallback);

    std::vector<std::string> _levels;
    UserDataService* _userDataService = nullptr;
    StatService* _statService = nullptr;
    PauseService* _pauseService = nullptr;
    RoadPathService* _roadPathService = nullptr;
    TruckService* _truckService = nullptr;
    bool _pathRegistered = false;
    int _playingLevel = -1;
    Platform::Subscription _pathRegisteredSubscription;
};

} // namespace Quorvane::Services
