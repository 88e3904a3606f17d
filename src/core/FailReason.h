#pragma once

#include "platform/core/EnumInfo.h"

#include <array>
#include <cstdint>

namespace Quorvane::Services {

// Why a run was lost; analytics payloads carry it by member name.
enum class FailReason : std::int32_t {
    Unknown = 0,
    Collision = 1,
    Fall = 2,
    Slow = 3,
};

} // namespace Quorvane::Services

template <>
struct Platform::EnumInfo<Quorvane::Services::FailReason> {
    static constexpr std::array entries{EnumEntry{0, "Unknown"}, EnumEntry{1, "Collision"},
                                        EnumEntry{2, "Fall"}, EnumEntry{3, "Slow"}};
};
