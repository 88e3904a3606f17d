#pragma once

#include "platform/math/Math.h"

namespace Quorvane {

// The move-towards law shared by horde sections and zombies: the step grows with the square root
// of the distance still to go, so far targets are closed fast and near ones gently. With a
// direction, turnPower below 1 turns the carried direction towards the target gradually.
class Movement {
public:
    static Platform::Vector2 LinearMove(const Platform::Vector2& position, const Platform::Vector2& target,
                                        Platform::Vector2& direction, float speed, bool& moved,
                                        float deltaTime, float turnPower, float stopAccuracy);
    static Platform::Vector3 LinearMove(const Platform::Vector3& position, const Platform::Vector3& target,
                                        Platform::Vector3& direction, float speed, bool& moved,
                                        float deltaTime, float turnPower, float stopAccuracy);
    // Zero direction, turn power 1; `stopped` receives the law's moved flag.
    static Platform::Vector2 LinearMove(const Platform::Vector2& position, const Platform::Vector2& target,
                                        float speed, bool& stopped, float deltaTime, float stopAccuracy);
    static Platform::Vector3 LinearMove(const Platform::Vector3& position, const Platform::Vector3& target,
                                        float speed, bool& stopped, float deltaTime, float stopAccuracy);
};

} // namespace Quorvane
