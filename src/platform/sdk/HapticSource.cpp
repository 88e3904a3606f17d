/*
 * Packs the component's settings into one playback, whose clip name is a view of the component's
 * own string.
 */
#include "platform/sdk/HapticSource.h"

#include "platform/sdk/Haptics.h"

namespace Platform {

void HapticSource::Play() const {
    Haptics::PlayClip(HapticPlayback{_clip.Name(), _clip.Duration(), _level, _frequencyShift,
                                     static_cast<int>(_fallbackPreset)});
}

} // namespace Platform
