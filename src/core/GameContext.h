#pragma once

#include "core/SettingsInstaller.h"
#include "platform/core/Event.h"

#include <memory>
#include <string>

namespace Platform {
class AssetDatabase;
class Container;
class IPublishingSdk;
class Scene;
} // namespace Platform

namespace Quorvane {

// The main scene's container: filled by the installers when the main scene is built, before
// anything in it wakes; every scene built afterwards is injected from it too.
class GameContext {
public:
    GameContext(Platform::AssetDatabase& assets, Platform::IPublishingSdk& sdk);
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // Reads the settings asset; false with a message naming the file and field on failure.
    bool LoadSettings(const std::string& path, std::string& error);

    Platform::Container* GetContainer() const { return _container.get(); }
    const SettingsInstaller& Settings() const { return _settings; }

private:
    // Installs the container from the main scene and injects every scene; false (the load fails)
    // with what and where when a binding cannot be resolved.
    bool OnSceneBuilt(Platform::Scene& scene, std::string& error);
    void OnSceneUnloaded(Platform::Scene& scene);
    void Install(Platform::Scene& mainScene);
    void InjectScene(Platform::Scene& scene);

    Platform::AssetDatabase& _assets;
    Platform::IPublishingSdk& _sdk;
    SettingsInstaller _settings;
    std::unique_ptr<Platform::Container> _container;
    // The container of a main scene being replaced lives until that scene is gone.
    std::unique_ptr<Platform::Container> _retiring;
    Platform::Subscription _unloaded;
};

} // namespace Quorvane
