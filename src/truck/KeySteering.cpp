/*
 * Moves a steering value toward the held side in steps scaled by time, or takes a stick's value
 * directly.
 */
#include "truck/KeySteering.h"

#include <algorithm>

namespace Quorvane {

void KeySteering::Advance(float direction, float dt) {
    if (direction == 0.0f) {
        Reset();
        return;
    }
    _held = true;
    const float step = std::max(dt, 0.0f) / RampSeconds;
    // min and max stop the step at direction: from 0.9 with dt 0.06 the step is 0.2, and the value
    // lands on 1.
    _value = direction > _value ? std::min(_value + step, direction) : std::max(_value - step, direction);
}

void KeySteering::Follow(float value) {
    _held = true;
    _value = std::clamp(value, -1.0f, 1.0f);
}

void KeySteering::Reset() {
    _value = 0.0f;
    _held = false;
}

} // namespace Quorvane
