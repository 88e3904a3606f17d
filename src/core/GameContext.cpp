/*
 * Owns the dependency container and ties its life to the main scene, the one with build index 0.
 * When a scene has been built, the handler first makes a new container if it is the main scene,
 * then injects the scene's objects from the current one. Other scenes share the main scene's
 * container. On a reload the old container is set aside until a main scene unloads.
 */
#include "core/GameContext.h"

#include "core/Installer.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/di/Container.h"
#include "platform/di/ResolutionError.h"
#include "platform/sdk/IPublishingSdk.h"

#include <fmt/format.h>

namespace Quorvane {

GameContext::GameContext(Platform::AssetDatabase& assets, Platform::IPublishingSdk& sdk)
    : _assets(assets), _sdk(sdk) {
    _assets.SetSceneBuiltHandler(
        [this](Platform::Scene& scene, std::string& error) { return OnSceneBuilt(scene, error); });
    _unloaded = Platform::Engine::Current().Scenes().SceneUnloaded.Subscribe(
        [this](Platform::Scene& scene) { OnSceneUnloaded(scene); });
}

GameContext::~GameContext() {
    // The handler captures this, so it must not stay with the asset database, which outlives the
    // context.
    _assets.SetSceneBuiltHandler({});
}

// Has to run before the main scene is built, as Install takes its bindings from these settings.
bool GameContext::LoadSettings(const std::string& path, std::string& error) {
    return _assets.LoadRecord(path, _settings, error);
}

bool GameContext::OnSceneBuilt(Platform::Scene& scene, std::string& error) {
    // A failed resolution becomes an error text led by the scene's path; other exceptions pass
    // through to the caller.
    try {
        if (scene.BuildIndex() == 0) {
            Install(scene);
        }
        InjectScene(scene);
        return true;
    } catch (const Platform::ResolutionError& e) {
        error = fmt::format("{}: {}", scene.Path(), e.what());
        return false;
    }
}

void GameContext::Install(Platform::Scene& mainScene) {
    // Objects of the old main scene may still use its services until they unload, so the old
    // container is kept. There is room for one: a second Install before the unload destroys the
    // one kept earlier.
    _retiring = std::move(_container);
    _container = std::make_unique<Platform::Container>();
    Platform::Container& container = *_container;
    container.BindInstance<Platform::IPublishingSdk>(_sdk);
    _settings.InstallBindings(container);
    Installer::InstallBindings(
        container, mainScene,
        [](const Platform::GameObject& original, Platform::Transform* parent) -> Platform::GameObject& {
            return Platform::Instantiate(original, parent, false);
        });
}

void GameContext::InjectScene(Platform::Scene& scene) {
    if (!_container) {
        return; // a level scene opened on its own: its launcher brings the main scene
    }
    // The local vector keeps the loop steady if injection adds root objects to the scene.
    const std::vector<Platform::GameObject*> roots = scene.RootObjects();
    for (Platform::GameObject* root : roots) {
        _container->InjectGameObject(*root);
    }
}

void GameContext::OnSceneUnloaded(Platform::Scene& scene) {
    if (scene.BuildIndex() == 0) {
        _retiring.reset();
    }
}

} // namespace Quorvane
