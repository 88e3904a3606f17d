/*
 * Builds constant or keyed values and evaluates them at a given time. Evaluate settles the
 * constant and both ends first, then scans for the segment around the time and blends its two
 * keys, using the left key's out slope and the right key's in slope.
 */
#include "camera/ConstantOrCurve.h"

#include <cmath>
#include <utility>

namespace Quorvane {

ConstantOrCurve ConstantOrCurve::Constant(float value) {
    ConstantOrCurve result;
    result._mode = Mode::Constant;
    result._constant = value;
    return result;
}

ConstantOrCurve ConstantOrCurve::Curve(std::vector<Key> keys) {
    ConstantOrCurve result;
    result._mode = Mode::Curve;
    result._keys = std::move(keys);
    return result;
}

ConstantOrCurve ConstantOrCurve::Linear01() {
    return Curve({Key{0.0f, 0.0f, 1.0f, 1.0f}, Key{1.0f, 1.0f, 1.0f, 1.0f}});
}

float ConstantOrCurve::Evaluate(float time) const {
    if (_mode != Mode::Curve || _keys.empty()) {
        return _constant;
    }
    const Key& first = _keys.front();
    const Key& last = _keys.back();
    if (!(time > first.time)) { // also a NaN time
        return first.value;
    }
    if (time >= last.time) {
        return last.value;
    }
    for (std::size_t i = 1; i < _keys.size(); ++i) {
        const Key& a = _keys[i - 1];
        const Key& b = _keys[i];
        if (time > b.time) {
            continue;
        }
        const float span = b.time - a.time;
        // Keys that share a time or run backwards leave no width to divide by, so the later key's
        // value is taken.
        if (!(span > 0.0f)) {
            return b.value;
        }
        const float t = (time - a.time) / span;
        const float t2 = t * t;
        const float t3 = t2 * t;
        const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
        const float h10 = t3 - 2.0f * t2 + t;
        const float h01 = -2.0f * t3 + 3.0f * t2;
        const float h11 = t3 - t2;
        // Slopes are per unit of time while t runs from 0 to 1, hence the factor span. Linear01 at
        // 0.5 gives 0 + 0.125 + 0.5 - 0.125 = 0.5.
        return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
    }
    return last.value;
}

} // namespace Quorvane
