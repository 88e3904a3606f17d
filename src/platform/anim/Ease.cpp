/*
 * Turns a tween's progress into an eased value by looking up a plain function in a table indexed
 * by the enumeration. The power curves come from three templates over one multiplication loop; the
 * sine curves use the math library.
 */
#include "platform/anim/Ease.h"

#include "platform/math/Math.h"

#include <cmath>

namespace Platform {

namespace {

// Repeated multiplication keeps the power curves exact at the points designers check (0.5^8).
template <int N>
float Power(float x) {
    float result = 1.0f;
    for (int i = 0; i < N; ++i) {
        result *= x;
    }
    return result;
}

template <int N>
float InPower(float p) {
    return Power<N>(p);
}

// The In curve turned around both ends: for N = 2, p = 0.25 gives 1 - 0.75^2 = 0.4375.
template <int N>
float OutPower(float p) {
    return 1.0f - Power<N>(1.0f - p);
}

template <int N>
float InOutPower(float p) {
    // Each half is a curve squeezed to half size. For N = 2, 0.25 gives 0.125 and 0.75 gives
    // 0.875; at 0.5 the second branch gives 0.5.
    if (2.0f * p < 1.0f) {
        return Power<N>(2.0f * p) * 0.5f;
    }
    return 1.0f - Power<N>(2.0f - 2.0f * p) * 0.5f;
}

float LinearCurve(float p) {
    return p;
}
float InSineCurve(float p) {
    return 1.0f - std::cos(p * Math::Pi * 0.5f);
}
float OutSineCurve(float p) {
    return std::sin(p * Math::Pi * 0.5f);
}
float InOutSineCurve(float p) {
    return (1.0f - std::cos(Math::Pi * p)) * 0.5f;
}

// In the order of the enumeration.
constexpr std::array<EaseFunction, 19> Curves{
    &LinearCurve,   &InSineCurve,   &OutSineCurve,  &InOutSineCurve, &InPower<2>,
    &OutPower<2>,   &InOutPower<2>, &InPower<3>,    &OutPower<3>,    &InOutPower<3>,
    &InPower<4>,    &OutPower<4>,   &InOutPower<4>, &InPower<5>,     &OutPower<5>,
    &InOutPower<5>, &InPower<8>,    &OutPower<8>,   &InOutPower<8>,
};

} // namespace

EaseFunction EaseFunctionOf(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    // A negative value becomes a huge index in the cast, so one comparison covers both ends.
    return index < Curves.size() ? Curves[index] : &LinearCurve;
}

float EaseValue(Ease ease, float progress) {
    return EaseFunctionOf(ease)(progress);
}

} // namespace Platform
