#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace Platform {

class AssetDatabase;
class AudioClip;
class AudioMixer;

// The process-wide mixer and clip library. Sound components are designer data loaded from scene
// files with nothing to inject them, so they reach the mixer through here, as haptic sources reach
// the haptics backend. The application installs both at start-up; until then nothing plays.
class Audio {
public:
    // Both must outlive their installation; nulls uninstall.
    static void Install(AudioMixer* mixer, AssetDatabase* clips);
    static AudioMixer* Mixer();
    // The clip at an asset path ("audio/engine.wav"), loaded once through the asset database. A
    // clip that is missing or broken is one error in the log and silence: null, and asked again,
    // null without another message.
    static const AudioClip* Clip(std::string_view path);

private:
    struct State {
        AudioMixer* mixer = nullptr;
        AssetDatabase* clips = nullptr;
        std::unordered_set<std::string> failed;
    };
    static State& Current();
};

} // namespace Platform
