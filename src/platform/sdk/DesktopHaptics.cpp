/*
 * Records haptic plays in a fixed ring instead of driving a motor. Both play methods take a slot
 * from Next, which also stamps the frame and advances the counters, and then fill in the rest.
 * History unrolls the ring into a copy.
 */
#include "platform/sdk/DesktopHaptics.h"

#include "platform/core/Time.h"

namespace Platform {

namespace {
// Clip names fit in this without growing, so recording one reuses the slot's buffer.
constexpr std::size_t ClipNameReserve = 64;
} // namespace

// At least one slot, because Next takes a remainder by the ring's size.
DesktopHaptics::DesktopHaptics(std::size_t capacity) : _ring(capacity > 0 ? capacity : 1) {
    for (Played& slot : _ring) {
        slot.clip.reserve(ClipNameReserve);
    }
}

void DesktopHaptics::PlayPreset(HapticPreset preset) {
    if (!_enabled || !IsPlayablePreset(preset)) {
        return;
    }
    Played& played = Next();
    played.kind = Played::Kind::Preset;
    played.preset = preset;
    played.clip.clear();
    played.duration = 0.0f;
    played.level = 1.0f;
    played.frequencyShift = 0.0f;
}

void DesktopHaptics::PlayClip(const HapticPlayback& playback) {
    if (!_enabled) {
        return;
    }
    const auto fallback = static_cast<HapticPreset>(playback.fallbackPreset);
    if (playback.clip.empty()) {
        // PlayPreset checks the fallback itself, so one that names no preset records nothing.
        PlayPreset(fallback);
        return;
    }
    Played& played = Next();
    played.kind = Played::Kind::Clip;
    played.preset = fallback;
    played.clip.assign(playback.clip);
    played.duration = playback.duration;
    played.level = playback.level;
    played.frequencyShift = playback.frequencyShift;
}

// The slot still holds its previous play, so the caller must set every field except frame.
DesktopHaptics::Played& DesktopHaptics::Next() {
    Played& slot = _ring[_next];
    _next = (_next + 1) % _ring.size();
    if (_size < _ring.size()) {
        ++_size;
    }
    ++_playCount;
    slot.frame = Time::FrameCount();
    return slot;
}

std::vector<DesktopHaptics::Played> DesktopHaptics::History() const {
    std::vector<Played> history;
    history.reserve(_size);
    // Adding the size first keeps the unsigned subtraction from wrapping: 4 slots, _next 2, _size
    // 2 gives 0.
    const std::size_t oldest = (_next + _ring.size() - _size) % _ring.size();
    for (std::size_t i = 0; i < _size; ++i) {
        history.push_back(_ring[(oldest + i) % _ring.size()]);
    }
    return history;
}

void DesktopHaptics::Clear() {
    _next = 0;
    _size = 0;
    _playCount = 0;
}

} // namespace Platform
