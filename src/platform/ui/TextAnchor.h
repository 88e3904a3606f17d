/*
 * Names nine places for a text, row by row from the upper left, and pairs each with its number and
 * name.
 */
#pragma once

#include "platform/core/EnumInfo.h"

namespace Platform {

// Where a text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumInfo<TextAnchor> {
    // The numbers are written out, so they must follow the enumerators' order: MiddleCenter is
    // fifth, hence 4.
    static constexpr std::array entries{
        EnumEntry{0, "UpperLeft"},  EnumEntry{1, "UpperCenter"},  EnumEntry{2, "UpperRight"},
        EnumEntry{3, "MiddleLeft"}, EnumEntry{4, "MiddleCenter"}, EnumEntry{5, "MiddleRight"},
        EnumEntry{6, "LowerLeft"},  EnumEntry{7, "LowerCenter"},  EnumEntry{8, "LowerRight"}};
};

} // namespace Platform
