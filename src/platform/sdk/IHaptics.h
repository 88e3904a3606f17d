#pragma once

#include "platform/sdk/HapticPreset.h"

#include <string_view>

namespace Platform {

// One play of a haptic source. The clip name is only valid during the call.
struct HapticPlayback {
    std::string_view clip;
    float duration = 0.0f;
    float level = 1.0f;
    float frequencyShift = 0.0f;
    // What a device without clip support plays instead; may hold a value that names no preset.
    int fallbackPreset = static_cast<int>(HapticPreset::None);
};

// The device's vibration motor. Playing never fails: a device that cannot play simply does not.
class IHaptics {
public:
    virtual ~IHaptics() = default;

    virtual void PlayPreset(HapticPreset preset) = 0;
    virtual void PlayClip(const HapticPlayback& playback) = 0;

    // The library's own master switch, below any player setting: while off nothing plays.
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
};

} // namespace Platform
