#pragma once

#include "platform/core/Component.h"
#include "platform/sdk/HapticClip.h"
#include "platform/sdk/HapticPreset.h"

#include <utility>

namespace Platform {

// A playable vibration placed by the designer: a clip with its level, frequency shift and the
// preset a device without clip support plays instead. Plays through the installed Haptics backend.
class HapticSource final : public Component {
public:
    void Fields(FieldVisitor& v) override {
        v("_clip", _clip);
        v("_level", _level);
        v("_frequencyShift", _frequencyShift);
        v("_fallbackPreset", _fallbackPreset);
    }

    void Play() const;

    const HapticClip& Clip() const { return _clip; }
    void SetClip(HapticClip clip) { _clip = std::move(clip); }
    float Level() const { return _level; }
    void SetLevel(float level) { _level = level; }
    float FrequencyShift() const { return _frequencyShift; }
    void SetFrequencyShift(float shift) { _frequencyShift = shift; }
    HapticPreset FallbackPreset() const { return _fallbackPreset; }
    // Any number is kept, also one that names no preset (a device then plays no fallback).
    void SetFallbackPreset(HapticPreset preset) { _fallbackPreset = preset; }
    void SetFallbackPreset(int preset) { _fallbackPreset = static_cast<HapticPreset>(preset); }

private:
    HapticClip _clip;
    float _level = 1.0f;
    float _frequencyShift = 0.0f;
    HapticPreset _fallbackPreset = HapticPreset::None;
};

} // namespace Platform
