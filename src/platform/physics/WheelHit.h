#pragma once

#include "platform/math/Math.h"

namespace Platform {

class Collider;

// Where a wheel touches the ground, from the last physics step.
struct WheelHit {
    Vector3 point{0.0f};          // contact point on the ground
    Vector3 normal{0.0f};         // ground normal there
    Vector3 forwardDir{0.0f};     // rolling direction on the ground
    Vector3 sidewaysDir{0.0f};    // the wheel's axle direction on the ground
    float force = 0;              // suspension force, N
    Collider* collider = nullptr; // the ground collider
};

} // namespace Platform
