#include "util/TweenScaleFunc.h"

#include "platform/math/Math.h"

#include <cmath>
#include <iterator>

namespace Quorvane {

namespace {

template <int N>
float Power(float x) {
    float result = 1.0f;
    for (int i = 0; i < N; ++i) {
        result *= x;
    }
    return result;
}

float Linear(float p) {
    return p;
}

template <int N>
float PowerIn(float p) {
    return Power<N>(p);
}

template <int N>
float PowerOut(float p) {
    return 1.0f - Power<N>(1.0f - p);
}

template <int N>
float PowerInOut(float p) {
    if (2.0f * p < 1.0f) {
        return Power<N>(2.0f * p) / 2.0f;
    }
    return 1.0f - Power<N>(2.0f - 2.0f * p) / 2.0f;
}

float SineIn(float p) {
    return 1.0f - std::cos(p * Platform::Math::Pi / 2.0f);
}
float SineOut(float p) {
    return std::sin(p * Platform::Math::Pi / 2.0f);
}
float SineInOut(float p) {
    return (1.0f - std::cos(Platform::Math::Pi * p)) / 2.0f;
}

struct CurveSet {
    EaseFunction in;
    EaseFunction out;
    EaseFunction inOut;
};

template <int N>
constexpr CurveSet PowerCurves() {
    return {&PowerIn<N>, &PowerOut<N>, &PowerInOut<N>};
}

// Indexed by TweenScaleFunc.
constexpr CurveSet Curves[] = {
    {&Linear, &Linear, &Linear},
    {&SineIn, &SineOut, &SineInOut},
    PowerCurves<2>(),
    PowerCurves<3>(),
    PowerCurves<4>(),
    PowerCurves<5>(),
    PowerCurves<8>(),
};

} // namespace

EaseFunction GetFunc(TweenScaleFunc func, FuncEase ease) {
    const auto index = static_cast<std::int32_t>(func);
    constexpr auto count = static_cast<std::int32_t>(std::size(Curves));
    const CurveSet& curves = index >= 0 && index < count ? Curves[index] : Curves[0];
    switch (ease) {
    case FuncEase::EaseIn:
        return curves.in;
    case FuncEase::EaseOut:
        return curves.out;
    case FuncEase::EaseInOut:
        break;
    }
    return curves.inOut;
}

} // namespace Quorvane
