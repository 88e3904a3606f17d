/*
 * Loads and unloads level scenes next to the main scene and maps the saved level index onto the
 * list of scene names. StartLevel runs LoadLevel as a routine: it loads the scene, checks its road
 * path, waits for that path to register, then spawns the truck and allows pausing. The
 * _pathRegistered flag links the RoadPathService event to that wait, so it has to be cleared
 * before a new level starts. The saved index keeps growing with each passed level, and
 * GetLevelName brings it back into the list.
 */
#include "core/LevelsService.h"

#include "core/PauseService.h"
#include "core/StatService.h"
#include "core/UserDataService.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/di/Injector.h"
#include "road/RoadPathController.h"
#include "road/RoadPathService.h"
#include "truck/TruckService.h"

#include <fmt/format.h>
#include <memory>

namespace Quorvane::Services {

void LevelsService::Fields(Platform::FieldVisitor& v) {
    v("_levels", _levels, Platform::Required{"at least one level scene name"}, Platform::SceneInBuild{});
}

// These pointers are filled before Awake, which already subscribes through one of them. The
// methods below still test for null and skip the step concerned.
void LevelsService::Inject(Platform::Injector& in) {
    in(_userDataService, _truckService, _statService, _pauseService, _roadPathService);
}

void LevelsService::Awake() {
    if (_levels.empty()) {
        Platform::Log::Error(
            fmt::format("LevelsService on '{}': _levels is empty, no level can be loaded", Name()),
            &GetGameObject());
    }
    if (_roadPathService != nullptr) {
        // The event only sets the flag; LoadLevel polls it, so a registration that happens before
        // the wait begins is not lost.
        _pathRegisteredSubscription =
            _roadPathService->PathRegistered.Subscribe([this] { _pathRegistered = true; });
    }
}

// Without user data the index is 0, which selects the first level of the list.
int LevelsService::CurrentLevel() const {
    return _userDataService != nullptr ? _userDataService->CurrentLevel() : 0;
}

std::string LevelsService::GetLevelName(int level) const {
    const int count = Count();
    if (count == 0) {
        return {};
    }
    // Truncating remainder, with the sign of the index.
    const int remainder = level % count;
    // With 5 levels, index 7 gives position 2 and -5 gives 0, but -1 leaves remainder -1 and
    // yields an empty name. ForceStartLevel wraps negative indices itself before calling this.
    return remainder >= 0 ? _levels[static_cast<std::size_t>(remainder)] : std::string();
}

int LevelsService::IndexOf(const std::string& levelName) const {
    for (std::size_t i = 0; i < _levels.size(); ++i) {
        if (_levels[i] == levelName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void LevelsService::SetCurrentLevel(int level) {
    if (_userDataService != nullptr) {
        _userDataService->SetCurrentLevel(level);
    }
}

namespace {
// The level scene's road path: the first active one of its objects.
RoadPathController* FindRoadPath(const Platform::Scene& scene) {
    // Roots are searched in scene order and the search stops at the first hit, so further road
    // paths in the scene are ignored.
    for (const Platform::GameObject* root : scene.RootObjects()) {
        if (auto* path = root->GetComponentInChildren<RoadPathController>()) {
            return path;
        }
    }
    return nullptr;
}
} // namespace

void LevelsService::StartLevel(std::string levelName, std::function<void()> finishedCallback,
                               FailedCallback failedCallback) {
    StartRoutine(LoadLevel(std::move(levelName), std::move(finishedCallback), std::move(failedCallback)));
}

// The strings and callbacks are taken by value because the routine outlives the call that started
// it; its frame owns them across the waits. At most one of the two callbacks is called.
Platform::Routine LevelsService::LoadLevel(std::string level, std::function<void()> finishedCallback,
                                           FailedCallback failedCallback) {
    const auto fail = [this, &failedCallback](const std::string& reason) {
        // Nothing of a level that cannot be played stays loaded.
        UnloadAllScenes();
        if (failedCallback) {
            failedCallback(reason);
        }
    };
    if (_statService != nullptr) {
        // Dropped before loading starts, so the statistics of the previous level do not carry over
        // into this one.
        _statService->Drop();
    }
    Platform::SceneManager& scenes = Platform::Engine::Current().Scenes();
    const std::shared_ptr<Platform::AsyncOperation> loading =
        scenes.LoadSceneAsync(level, Platform::LoadSceneMode::Additive);
    // A load that is already finished continues at once, without suspending the routine.
    if (!loading->IsDone()) {
        co_await Platform::WaitUntil([&loading] { return loading->IsDone(); });
    }
    if (!loading->Succeeded() || loading->GetScene() == nullptr) {
        fail(loading->Error().empty() ? std::string("the scene did not load") : loading->Error());
        co_return;
    }
    // The loader waits for the road path's registration: without a path that can register, it
    // would wait for ever.
    RoadPathController* path = FindRoadPath(*loading->GetScene());
    if (path == nullptr || !path->Enabled()) {
        fail("it has no active RoadPathController");
        co_return;
    }
    // An empty string means the baked path is usable; otherwise the text becomes part of the
    // failure reason.
    if (const std::string problem = path->CheckBaked(); !problem.empty()) {
        fail(fmt::format("the road path on '{}' is unusable: {}; bake the level again", path->Name(),
                         problem));
        co_return;
    }
    // The name is copied now because the path may be destroyed during the wait, and the failure
    // message below still needs it.
    const std::string pathName = path->Name();
    const Platform::Ref<RoadPathController> registering(*path);
    // The wait ends when the path has registered, when its object is gone, or when it has started
    // without registering. The last two leave the flag false and are reported as a failure.
    co_await Platform::WaitWhile(
        [this, registering] { return !_pathRegistered && registering && !registering->HasStarted(); });
    if (!_pathRegistered) {
        fail(fmt::format("the road path on '{}' did not register with the RoadPathService", pathName));
        co_return;
    }

    // The main scene is first in load order, the level just loaded second.
    if (scenes.SceneCount() > 1) {
        scenes.SetActiveScene(scenes.GetSceneAt(1));
    }
    if (_truckService != nullptr) {
        // The truck is spawned only once the road path has registered and the level scene is
        // active.
        _truckService->Spawn();
    }
    if (_pauseService != nullptr) {
        _pauseService->SetCanBePaused(true);
    }
    // Called last, so the callback finds the truck spawned and pausing allowed.
    if (finishedCallback) {
        finishedCallback();
    }
}

void LevelsService::LevelPassed() {
    if (_userDataService != nullptr) {
        // The index is not wrapped here. With 5 levels, passing index 4 saves 5, which
        // GetLevelName maps to the first level again.
        _userDataService->SetCurrentLevel(CurrentLevel() + 1);
    }
}

void LevelsService::UnloadScene() {
    Platform::SceneManager& scenes = Platform::Engine::Current().Scenes();
    // The scene is looked up through the saved index, so a caller that also advances the level
    // must unload first.
    const std::string name = GetLevelName(CurrentLevel());
    if (name.empty()) {
        return;
    }
    Platform::Scene* scene = scenes.GetSceneByName(name);
    if (scene != nullptr && scene->IsLoaded()) {
        scenes.UnloadSceneAsync(*scene);
    }
}

void LevelsService::UnloadAllScenes() {
    Platform::SceneManager& scenes = Platform::Engine::Current().Scenes();
    std::vector<Platform::Scene*> doomed;
    doomed.reserve(scenes.SceneCount());
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i) {
        Platform::Scene& scene = scenes.GetSceneAt(i);
        // Build index 0 is the main scene, which holds the services and has to stay loaded.
        if (scene.BuildIndex() != 0) {
            doomed.push_back(&scene);
        }
    }
    // Unloading runs in a second pass, so the scene list is not walked by index while scenes are
    // being removed.
    for (Platform::Scene* scene : doomed) {
        scenes.UnloadSceneAsync(*scene);
    }
}

void LevelsService::StopLevel() {
    // Clearing the flag makes the next LoadLevel wait for its own road path.
    _pathRegistered = false;
    UnloadScene();
}

void LevelsService::StopAllLevels() {
    _pathRegistered = false;
    UnloadAllScenes();
}

} // namespace Quorvane::Services
