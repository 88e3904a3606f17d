#include "util/TweenScaleFunc.h"

#include "platform/anim/Ease.h"

namespace Quorvane {

// The designer's (family, direction) pair names one of the tween library's standard curves, which
// are laid out as Linear, then In, Out, InOut for each family in TweenScaleFunc order.
EaseFunction GetFunc(TweenScaleFunc func, FuncEase ease) {
    const auto family = static_cast<std::int32_t>(func);
    if (family < 1 || family > static_cast<std::int32_t>(TweenScaleFunc::Octic)) {
        return Platform::EaseFunctionOf(Platform::Ease::Linear);
    }
    int direction = 2; // in-out, also for any value outside the enumeration
    if (ease == FuncEase::EaseIn) {
        direction = 0;
    } else if (ease == FuncEase::EaseOut) {
        direction = 1;
    }
    return Platform::EaseFunctionOf(static_cast<Platform::Ease>(1 + (family - 1) * 3 + direction));
}

} // namespace Quorvane
