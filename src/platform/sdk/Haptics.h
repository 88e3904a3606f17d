#pragma once

#include "platform/sdk/IHaptics.h"

namespace Platform {

// The process-wide haptics backend. Haptic sources are designer components loaded from scene
// files with nothing to inject them, so they reach the device through here; the application
// installs its backend at start-up. Until then (and after SetBackend(nullptr)) nothing plays.
class Haptics {
public:
    static IHaptics& Backend();
    // The backend must outlive its installation; null restores the silent one.
    static void SetBackend(IHaptics* backend);

    static void PlayPreset(HapticPreset preset) { Backend().PlayPreset(preset); }
    static void PlayClip(const HapticPlayback& playback) { Backend().PlayClip(playback); }
};

} // namespace Platform
