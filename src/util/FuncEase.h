#pragma once

#include "platform/core/EnumInfo.h"

#include <array>
#include <cstdint>

namespace Quorvane {

// Which end of an easing curve is eased.
enum class FuncEase : std::int32_t {
    EaseInOut = 0,
    EaseIn = 1,
    EaseOut = 2,
};

} // namespace Quorvane

template <>
struct Platform::EnumInfo<Quorvane::FuncEase> {
    static constexpr std::array entries{EnumEntry{0, "EaseInOut"}, EnumEntry{1, "EaseIn"},
                                        EnumEntry{2, "EaseOut"}};
};
