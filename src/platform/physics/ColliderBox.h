#pragma once

#include "platform/math/Math.h"

namespace Platform {

class Collider;

// A collider's shape as a box in the world: what an overlap query reports. `halfAxes` are the
// box's edges from its centre (rotation times half extent), `min`/`max` its world bounds. The
// collider pointer is valid until something is destroyed.
struct ColliderBox {
    Collider* collider = nullptr;
    Vector3 centre{0.0f};
    Vector3 halfAxes[3] = {Vector3(0.0f), Vector3(0.0f), Vector3(0.0f)};
    Vector3 min{0.0f};
    Vector3 max{0.0f};
};

} // namespace Platform
