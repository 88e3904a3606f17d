#pragma once

#include "platform/core/EnumInfo.h"

#include <array>

namespace Platform {

// How a force given to a rigid body is applied.
enum class ForceMode {
    Force,          // continuous, N: acts over the next physics step, scaled by mass
    Acceleration,   // continuous, m/s²: acts over the next physics step, mass ignored
    Impulse,        // instant, N·s: changes the velocity at once, scaled by mass
    VelocityChange, // instant, m/s: changes the velocity at once, mass ignored
};

template <>
struct EnumInfo<ForceMode> {
    static constexpr std::array entries{EnumEntry{0, "Force"}, EnumEntry{1, "Acceleration"},
                                        EnumEntry{2, "Impulse"}, EnumEntry{3, "VelocityChange"}};
};

} // namespace Platform
