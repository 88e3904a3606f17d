#pragma once

#include "platform/core/EnumInfo.h"

#include <array>
#include <cstdint>

namespace Quorvane::Services {

// A direction of travel on the road path, not a lateral offset.
enum class Lane : std::int32_t {
    // From the path's start towards its far end (the player's truck).
    Passing = 0,
    // The same samples in reverse (oncoming traffic).
    Opposite = 1,
};

} // namespace Quorvane::Services

template <>
struct Platform::EnumInfo<Quorvane::Services::Lane> {
    static constexpr std::array entries{EnumEntry{0, "Passing"}, EnumEntry{1, "Opposite"}};
};
