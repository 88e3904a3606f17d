#pragma once

#include "platform/core/EnumInfo.h"
#include "util/FuncEase.h"

#include <array>
#include <cstdint>

namespace Quorvane {

// The family of an easing curve that designers pick in settings.
enum class TweenScaleFunc : std::int32_t {
    Linear = 0,
    Sine = 1,
    Quadratic = 2,
    Cubic = 3,
    Quartic = 4,
    Quintic = 5,
    Octic = 6,
};

// Maps progress 0..1 to an eased 0..1; values outside 0..1 go through the same formula unclamped.
using EaseFunction = float (*)(float);

// The curve for a family and a direction. Unknown families give the identity, unknown directions
// the in-out curve. The functions are plain and stateless: callers may keep the pointer.
EaseFunction GetFunc(TweenScaleFunc func, FuncEase ease);

} // namespace Quorvane

template <>
struct Platform::EnumInfo<Quorvane::TweenScaleFunc> {
    static constexpr std::array entries{
        EnumEntry{0, "Linear"},  EnumEntry{1, "Sine"},    EnumEntry{2, "Quadratic"}, EnumEntry{3, "Cubic"},
        EnumEntry{4, "Quartic"}, EnumEntry{5, "Quintic"}, EnumEntry{6, "Octic"}};
};
