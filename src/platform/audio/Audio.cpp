/*
 * Holds one process-wide mixer and clip database, set by Install, and remembers the paths that
 * failed so that Clip tries and logs each only once per installation.
 */
#include "platform/audio/Audio.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace Platform {

Audio::State& Audio::Current() {
    static State state;
    return state;
}

void Audio::Install(AudioMixer* mixer, AssetDatabase* clips) {
    // Clip can load only after the kind is registered. Clearing the failures below gives every
    // path a fresh try with the new database.
    AudioClip::RegisterAssetKind();
    State& state = Current();
    state.mixer = mixer;
    state.clips = clips;
    state.failed.clear();
}

AudioMixer* Audio::Mixer() {
    return Current().mixer;
}

const AudioClip* Audio::Clip(std::string_view path) {
    State& state = Current();
    // Neither case is recorded as a failure, so a path asked for before Install can still load
    // afterwards.
    if (state.clips == nullptr || path.empty()) {
        return nullptr;
    }
    for (const std::string& failed : state.failed) {
        if (failed == path) {
            return nullptr;
        }
    }
    std::string error;
    const AudioClip* clip = state.clips->LoadAsset<AudioClip>(path, error);
    if (clip == nullptr) {
        state.failed.emplace(path);
        Log::ErrorFormat("sound clip '{}' is silent: {}", path, error);
    }
    return clip;
}

} // namespace Platform
