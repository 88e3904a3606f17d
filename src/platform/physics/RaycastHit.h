#pragma once

#include "platform/math/Math.h"

namespace Platform {

class Collider;
class Rigidbody;

// The nearest hit of a ray cast. The pointers are valid until something is destroyed.
struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f}; // unit surface normal, facing the ray's origin
    float distance = 0;   // from the ray's origin to the point
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's rigid body, or null for a static collider
};

} // namespace Platform
