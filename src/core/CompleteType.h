#pragma once

#include "platform/core/EnumInfo.h"

#include <array>
#include <cstdint>

namespace Quorvane::Services {

// How a level was left behind: won, or skipped after a rewarded advertisement.
enum class CompleteType : std::int32_t {
    Normal = 0,
    Skip = 1,
};

} // namespace Quorvane::Services

template <>
struct Platform::EnumInfo<Quorvane::Services::CompleteType> {
    static constexpr std::array entries{EnumEntry{0, "Normal"}, EnumEntry{1, "Skip"}};
};
