#pragma once

#include <cmath>
#include <string_view>

namespace Platform {

// What a state behaviour and a query learn about a state of an Animator.
struct AnimatorStateInfo {
    std::string_view name;        // valid while the Animator's description is unchanged
    float length = 0.0f;          // seconds of the state at speed 1, as described
    float speed = 1.0f;           // the state's own speed
    float speedMultiplier = 1.0f; // the value of the state's speed parameter, 1 without one
    float normalizedTime = 0.0f;  // 0 on entry, 1 at the end of the state's length (may go beyond)

    // Seconds the state takes to play its length at its speed and multiplier; the described length
    // when they multiply to 0 (the state stands still and never ends).
    float PlayLength() const {
        const float rate = std::abs(speed * speedMultiplier);
        return rate > 0.0f ? length / rate : length;
    }
};

} // namespace Platform
