#pragma once

#include "platform/math/Math.h"

namespace Platform {

class Collider;

// One point of a contact between two colliders, as seen from one of them ("this").
struct ContactPoint {
    Vector3 point{0.0f};  // world position, midway between the two surfaces
    Vector3 normal{0.0f}; // unit world normal pointing from the other collider towards this one
    float separation = 0; // distance between the surfaces; negative while they overlap
    float impulse = 0;    // impulse the solver applied at this point during the step, N·s
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

} // namespace Platform
