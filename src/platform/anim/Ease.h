#pragma once

#include "platform/core/EnumInfo.h"

#include <array>

namespace Platform {

// The easing curves of the tweens: progress 0..1 in, eased value out. Every curve gives 0 at 0 and
// 1 at 1; outside 0..1 the same formulas apply (no clamping inside a curve).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InOctic,
    OutOctic,
    InOutOctic,
};

// A stateless curve; the pointers EaseFunctionOf returns are shared and may be cached.
using EaseFunction = float (*)(float progress);

// Linear for a value outside the enumeration.
EaseFunction EaseFunctionOf(Ease ease);
float EaseValue(Ease ease, float progress);

template <>
struct EnumInfo<Ease> {
    static constexpr std::array entries{
        EnumEntry{0, "Linear"},      EnumEntry{1, "InSine"},   EnumEntry{2, "OutSine"},
        EnumEntry{3, "InOutSine"},   EnumEntry{4, "InQuad"},   EnumEntry{5, "OutQuad"},
        EnumEntry{6, "InOutQuad"},   EnumEntry{7, "InCubic"},  EnumEntry{8, "OutCubic"},
        EnumEntry{9, "InOutCubic"},  EnumEntry{10, "InQuart"}, EnumEntry{11, "OutQuart"},
        EnumEntry{12, "InOutQuart"}, EnumEntry{13, "InQuint"}, EnumEntry{14, "OutQuint"},
        EnumEntry{15, "InOutQuint"}, EnumEntry{16, "InOctic"}, EnumEntry{17, "OutOctic"},
        EnumEntry{18, "InOutOctic"},
    };
};

} // namespace Platform
