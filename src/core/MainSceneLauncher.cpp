/*
 * Turns a level scene opened by itself into a normal game start. Awake records the scene's name
 * and lifts this object out of the scene; Start then loads the scene with build index 0 and waits
 * for its GameView before passing the name on.
 */
#include "core/MainSceneLauncher.h"

#include "core/SingleInstances.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SessionState.h"
#include "ui/GameView.h"
#include "util/Routines.h"

namespace Quorvane {

namespace {
bool g_active = false;
[[maybe_unused]] const bool g_sessionReset =
    Platform::SessionState::Register("MainSceneLauncher", &MainSceneLauncher::ResetSession);
} // namespace

bool MainSceneLauncher::Active() {
    return g_active;
}
void MainSceneLauncher::SetActiveForTests(bool active) {
    g_active = active;
}

void MainSceneLauncher::Awake() {
    g_active = true;
    Platform::SceneManager& scenes = Platform::Engine::Current().Scenes();
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i) {
        // With the main scene loaded, the launcher goes before _sceneName is set, and Start checks
        // for that empty name.
        if (scenes.GetSceneAt(i).BuildIndex() == 0) {
            Platform::Destroy(GetGameObject());
            return;
        }
    }
    Platform::Scene& levelScene = *GetGameObject().GetScene();
    _sceneName = levelScene.Name();
    GetTransform().SetParent(nullptr);
    // Start's Single load replaces the level scene, and the waiting routine runs on this
    // component, so the object must outlive that scene.
    Platform::DontDestroyOnLoad(GetGameObject());
    for (Platform::GameObject* root : levelScene.RootObjects()) {
        root->SetActive(false);
    }
}

void MainSceneLauncher::Start() {
    if (GetGameObject().IsDestroying() || _sceneName.empty()) {
        return;
    }
    Platform::Engine::Current().Scenes().LoadSceneAsync(0, Platform::LoadSceneMode::Single);
    StartRoutine(
        Routines::WaitWhileRoutine([] { return !SingleInstances::Have<GameView>(); },
                                   [this] { SingleInstances::Get<GameView>().ForceStartLevel(_sceneName); }));
}

} // namespace Quorvane
