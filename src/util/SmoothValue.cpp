#include "util/SmoothValue.h"

#include <cmath>

namespace Quorvane {

void SmoothValue::Update(float deltaTime) {
    const float diff = _target - _value;
    const float step = std::sqrt(std::fabs(diff)) * _speed * diff * deltaTime;
    // A step that would land on or beyond the target is dropped, not clamped: the value waits.
    if (std::fabs(step) < std::fabs(diff)) {
        _value += step;
    }
}

} // namespace Quorvane
