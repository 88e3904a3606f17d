/*
 * Computes a single movement step towards a target, for 2D and 3D alike. The public overloads all
 * forward to one template, Move, which blends the heading, decides whether to stop and limits the
 * step. Callers that pass a direction must keep it between calls, since it carries the turn.
 */
#include "horde/Movement.h"

#include <algorithm>
#include <cmath>

namespace Quorvane {

namespace {
template <class V>
V Move(const V& position, const V& target, V& direction, float speed, bool& moved, float deltaTime,
       float turnPower, float stopAccuracy) {
    const float k = std::clamp(turnPower, 0.0f, 1.0f);
    // The blend uses the full offset, not a unit vector, so its length also drives the speed. With
    // k 0.25, an offset of (10, 0) and a carried (0, 10) give (2.5, 7.5).
    direction = (target - position) * k + direction * (1.0f - k);
    const float sqrLength = glm::dot(direction, direction);
    // A zero length always stops here, even with an accuracy of 0, so the division below is never
    // by zero.
    if (sqrLength <= stopAccuracy * stopAccuracy) {
        moved = false;
        return position;
    }
    const float length = std::sqrt(sqrLength);
    // For length 4, speed 3 and 0.1 seconds the step is 2 * 3 * 0.1 = 0.6.
    const float step = std::sqrt(length) * speed * deltaTime;
    moved = true;
    // A step longer than the blended direction lands on the target instead of overshooting.
    if (sqrLength < step * step) {
        return target;
    }
    return position + direction / length * step;
}
} // namespace

Platform::Vector2 Movement::LinearMove(const Platform::Vector2& position, const Platform::Vector2& target,
                                       Platform::Vector2& direction, float speed, bool& moved,
                                       float deltaTime, float turnPower, float stopAccuracy) {
    return Move(position, target, direction, speed, moved, deltaTime, turnPower, stopAccuracy);
}

Platform::Vector3 Movement::LinearMove(const Platform::Vector3& position, const Platform::Vector3& target,
                                       Platform::Vector3& direction, float speed, bool& moved,
                                       float deltaTime, float turnPower, float stopAccuracy) {
    return Move(position, target, direction, speed, moved, deltaTime, turnPower, stopAccuracy);
}

Platform::Vector2 Movement::LinearMove(const Platform::Vector2& position, const Platform::Vector2& target,
                                       float speed, bool& stopped, float deltaTime, float stopAccuracy) {
    Platform::Vector2 direction{0.0f};
    return Move(position, target, direction, speed, stopped, deltaTime, 1.0f, stopAccuracy);
}

Platform::Vector3 Movement::LinearMove(const Platform::Vector3& position, const Platform::Vector3& target,
                                       float speed, bool& stopped, float deltaTime, float stopAccuracy) {
    Platform::Vector3 direction{0.0f};
    return Move(position, target, direction, speed, stopped, deltaTime, 1.0f, stopAccuracy);
}

} // namespace Quorvane
