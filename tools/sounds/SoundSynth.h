#pragma once

#include "platform/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvane::Tools {

// Makes a mono clip from a recipe: layers of oscillators or noise, each with a pitch sweep or a
// note sequence, an envelope, a low-pass filter and a tremolo, summed and normalised to a peak.
// The same recipe gives the same samples. Loops are cross-faded so their seam does not click.
//
// A recipe (a member of sounds.json's "clips"):
//   {"duration": 0.5, "loop": true, "peak": 0.8, "seed": 3, "layers": [
//     {"wave": "saw", "freq": 55, "freqEnd": 110, "gain": 1, "start": 0, "length": 0.5,
//      "attack": 0.01, "decay": 0.3, "sustain": 0.5, "release": 0.1, "lowpass": 1200,
//      "lowpassEnd": 400, "tremolo": 8, "tremoloDepth": 0.3,
//      "notes": [45, 0, 52], "step": 0.25, "gate": 0.8}]}
// Waves: sine, square, saw, triangle, noise. Notes are MIDI numbers, 0 a rest; with notes each
// note gets the envelope and "freq" is ignored.
class SoundSynth {
public:
    static std::optional<std::vector<std::int16_t>> Render(const Platform::Json& recipe, int sampleRate,
                                                           std::string_view name, std::string& error);
};

} // namespace Quorvane::Tools
