/*
 * Builds a running game in dependency order and takes it down again. Start sets up the seed,
 * component names, data folder, SDK, input, assets, audio and physics, then creates the
 * GameContext and loads the first scene; a step that fails with a message ends it early. The
 * destructor therefore has to cope with a host that is half built. A skin asked for on the command
 * line waits in _pendingSkin until the main scene's service exists, which Step checks after an
 * engine step.
 */
#include "app/GameHost.h"

#include "app/ComponentTable.h"
#include "core/GameContext.h"
#include "core/SingleInstances.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/PersistentDataPath.h"
#include "platform/sdk/SdkConfiguration.h"
#include "skins/GameSkinsService.h"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace Quorvane {

// The options are held by reference and the engine gets the clock's address, so both must outlive
// the host.
GameHost::GameHost(const CommandLine& options, Platform::Clock& clock) : _options(options), _engine(&clock) {}

GameHost::~GameHost() {
    // Scene objects hold pointers into the container's services: they go first.
    _engine.Scenes().Shutdown();
    // The context was built on references to the assets and the SDK, so it goes while both still
    // exist.
    _context.reset();
    // Empty when Start failed before the physics settings were loaded; the SDK and audio checks
    // below cover the same kind of early exit.
    if (_physics) {
        _engine.RemoveModule(*_physics);
    }
    if (_sdk) {
        _engine.RemoveModule(*_sdk);
    }
    _engine.RemoveModule(_uiNavigation);
    _engine.RemoveModule(_uiInput);
    Platform::Haptics::SetBackend(nullptr);
    // The voices read clips the asset database owns.
    _mixer.StopAll();
    // Drops the global pointers to the mixer and the asset database, which are members about to be
    // destroyed.
    Platform::Audio::Install(nullptr, nullptr);
    if (_audio) {
        _engine.RemoveModule(*_audio);
    }
}

bool GameHost::Start(std::string& error) {
    // The engine started the session clean (SessionState); only the seed is this run's own.
    Platform::Random::SetSessionSeed(_options.seed.value_or(0));
    // Without --seed the session seed is 0, so unseeded runs start from the same random state.
    Platform::Random::InitState(Platform::Random::SessionSeed());
    ComponentTable::RegisterAll(Platform::ComponentRegistry::Global());

    // The override has to be in place before Resolve picks the folder on the next step.
    if (!_options.dataDir.empty()) {
        Platform::PersistentDataPath::SetOverride(_options.dataDir);
    }
    const std::optional<std::filesystem::path> data = Platform::PersistentDataPath::Resolve(error);
    if (!data) {
        error = fmt::format("no folder for the progress file: {} (pass --data-dir DIR)", error);
        return false;
    }
    _dataFolder = *data;

    // The SDK starts before the first scene loads; nothing waits for it.
    _sdk = std::make_unique<Platform::DesktopSdk>(_dataFolder);
    _engine.AddModule(*_sdk);
    _sdk->Initialise(Platform::SdkConfiguration{Platform::ResolveSdkKey(QUORVANE_BUILD_SDK_KEY)});
    Platform::Haptics::SetBackend(&_haptics);
    // Pointer events reach the UI at the start of every frame, before any Update; then the keys
    // that move the focus and press buttons.
    _engine.AddModule(_uiInput);
    _engine.AddModule(_uiNavigation);

    // Opened before StartAudio, which hands the database's address to the audio system.
    _assets = std::make_unique<Platform::AssetDatabase>(_options.ResolveAssetsDir());
    StartAudio();
    const std::optional<Platform::PhysicsSettings> physics =
        Platform::PhysicsSettings::Load(*_assets, "physics.json", error);
    if (!physics) {
        return false;
    }
    _physics.emplace(*physics);
    _engine.AddModule(*_physics);

    if (!_assets->Install(_engine.Scenes(), error)) {
        return false;
    }
    // Checked even when --level names the scene, and it guarantees that front() below has an entry
    // to return.
    if (_assets->BuildList().empty()) {
        error = "the build list has no scenes; add the main scene to build.json";
        return false;
    }
    _context = std::make_unique<GameContext>(*_assets, *_sdk);
    if (!_context->LoadSettings("settings.json", error)) {
        return false;
    }

    // A misspelt skin stops the start with the list of valid names. A valid one is just
    // remembered, as the service that applies it may not exist yet.
    if (!_options.skin.empty()) {
        const std::vector<std::string> skins = _context->Settings().SkinsSettings().Skins();
        if (std::find(skins.begin(), skins.end(), _options.skin) == skins.end()) {
            error = fmt::format("--skin {}: settings.json has no such skin; its skins are {}", _options.skin,
                                fmt::join(skins, ", "));
            return false;
        }
        _pendingSkin = _options.skin;
    }

    const std::string first = _options.level.empty() ? _assets->BuildList().front().name : _options.level;
    if (_engine.Scenes().LoadScene(first, Platform::LoadSceneMode::Single, error) == nullptr) {
        error = fmt::format("cannot load scene '{}': {}", first, error);
        return false;
    }
    return true;
}

void GameHost::WearPendingSkin() {
    // Until the service appears this does nothing and Step tries again after its next engine step;
    // clearing the name ends the attempts.
    if (SingleInstances::Have<Services::GameSkinsService>()) {
        SingleInstances::Get<Services::GameSkinsService>().ChangeSkin(_pendingSkin);
        _pendingSkin.clear();
    }
}

void GameHost::StartAudio() {
    // A window gets live pacing and headless with --audio gets paced output. Plain headless opens
    // no device and leaves _audioOutput null, the same state as after a failed open.
    if (!_options.headless || _options.audio) {
        std::string problem;
        const auto pacing = _options.headless ? SdlAudioOutput::Pacing::Paced : SdlAudioOutput::Pacing::Live;
        _audioOutput = SdlAudioOutput::Open(pacing, problem);
        if (_audioOutput == nullptr) {
            // A game without sound still plays.
            Platform::Log::Warning(problem);
        }
    }
    Platform::Audio::Install(&_mixer, _assets.get());
    // The module is added with or without an output, since it also runs the mixer when there is no
    // device.
    _audio.emplace(_mixer, _audioOutput.get());
    _engine.AddModule(*_audio);
}

} // namespace Quorvane
