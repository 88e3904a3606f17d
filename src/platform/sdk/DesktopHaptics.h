#pragma once

#include "platform/sdk/IHaptics.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// The desktop has no vibration motor: this backend records what a phone would play, so that tests
// and the automatic player can check it. It keeps the latest `capacity` plays in a ring that is
// allocated up front, so playing on every drift tick costs no allocation.
class DesktopHaptics final : public IHaptics {
public:
    struct Played {
        enum class Kind { Preset, Clip };
        Kind kind = Kind::Preset;
        // For a clip: what the device would fall back to, as given (it may name no preset).
        HapticPreset preset = HapticPreset::None;
        std::string clip;
        float duration = 0.0f;
        float level = 1.0f;
        float frequencyShift = 0.0f;
        std::uint64_t frame = 0;
    };

    explicit DesktopHaptics(std::size_t capacity = 256);

    // None and values outside the list play nothing.
    void PlayPreset(HapticPreset preset) override;
    // A playback without a clip plays its fallback preset, if that is a playable one.
    void PlayClip(const HapticPlayback& playback) override;
    void SetEnabled(bool enabled) override { _enabled = enabled; }
    bool Enabled() const override { return _enabled; }

    // The kept plays, oldest first.
    std::vector<Played> History() const;
    // Every play since construction or Clear, also those that dropped out of the ring.
    std::uint64_t PlayCount() const { return _playCount; }
    void Clear();

private:
    Played& Next();

    std::vector<Played> _ring;
    std::size_t _next = 0;
    std::size_t _size = 0;
    std::uint64_t _playCount = 0;
    bool _enabled = true;
};

} // namespace Platform
