#pragma once

#include <cstdint>

namespace Platform {

// Names one play of a clip in the mixer's pool. A voice that ended, was stopped or was stolen by a
// more important sound no longer answers to its old handle.
struct VoiceHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0: no voice
    bool IsValid() const { return generation != 0; }
    bool operator==(const VoiceHandle&) const = default;
};

// How a voice plays. Priority: when every voice is busy, a new sound takes the voice of the least
// important one playing if that one is not more important than itself (higher numbers win; among
// equals the oldest goes). Pan: -1 left .. +1 right. Pitch scales the playback rate.
struct VoiceSettings {
    float volume = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    int priority = 128;
    bool loop = false;
};

} // namespace Platform
