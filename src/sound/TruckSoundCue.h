#pragma once

#include "platform/core/EnumInfo.h"

#include <array>

namespace Quorvane {

// A state of the truck that a sound marks.
enum class TruckSoundCue { Brake = 0, Boost = 1, Drift = 2, Finish = 3 };

} // namespace Quorvane

template <>
struct Platform::EnumInfo<Quorvane::TruckSoundCue> {
    static constexpr std::array entries{EnumEntry{0, "Brake"}, EnumEntry{1, "Boost"}, EnumEntry{2, "Drift"},
                                        EnumEntry{3, "Finish"}};
};
