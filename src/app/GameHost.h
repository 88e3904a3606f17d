#pragma once

#include "app/CommandLine.h"
#include "app/SdlAudioOutput.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sdk/DesktopHaptics.h"
#include "platform/sdk/DesktopSdk.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiNavigation.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Quorvane {

class GameContext;

// Everything a running game stands on: the engine, physics, the publishing SDK, haptics, sound,
// the assets and the main scene's container. Headless and windowed play share it. Sound reaches a
// device in the window and in headless runs with --audio; otherwise the mixer only keeps time.
class GameHost {
public:
    // Headless hosts run on a manual clock advanced by the frame time; the window uses real time.
    GameHost(const CommandLine& options, Platform::Clock& clock);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Sets up every subsystem and loads the first scene: the main scene, or with `--level` that
    // level scene (whose launcher brings the main scene). False with a message that says what to do.
    bool Start(std::string& error);
    void Step() {
        _engine.Step();
        if (!_pendingSkin.empty()) {
            WearPendingSkin();
        }
    }

    Platform::Engine& GetEngine() { return _engine; }
    GameContext& Context() { return *_context; }
    Platform::DesktopSdk& Sdk() { return *_sdk; }
    Platform::DesktopHaptics& Haptics() { return _haptics; }
    // Null until Start has loaded the physics settings.
    Platform::PhysicsWorld* Physics() { return _physics ? &*_physics : nullptr; }
    const std::filesystem::path& DataFolder() const { return _dataFolder; }
    // The game's assets (once Start has opened them).
    Platform::AssetDatabase& Assets() { return *_assets; }
    // The assets folder the game reads (once Start has opened it).
    const std::filesystem::path& AssetsRoot() const { return _assets->Root(); }
    Platform::AudioMixer& Mixer() { return _mixer; }

private:
    void StartAudio();
    // Wears `--skin` once the main scene's skin service is there.
    void WearPendingSkin();

    const CommandLine& _options;
    std::string _pendingSkin;
    Platform::Engine _engine;
    std::optional<Platform::PhysicsWorld> _physics;
    std::unique_ptr<Platform::DesktopSdk> _sdk;
    Platform::DesktopHaptics _haptics;
    Platform::AudioMixer _mixer;
    std::unique_ptr<SdlAudioOutput> _audioOutput;
    std::optional<Platform::AudioModule> _audio;
    Platform::UiInput _uiInput;
    Platform::UiNavigation _uiNavigation;
    std::unique_ptr<Platform::AssetDatabase> _assets;
    std::unique_ptr<GameContext> _context;
    std::filesystem::path _dataFolder;
};

} // namespace Quorvane
