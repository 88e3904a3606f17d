#pragma once

#include "platform/core/FieldVisitor.h"

namespace Platform {

// Angle limits of a hinge, in degrees about its axis, relative to the pose it was created in.
struct JointLimits {
    float min = 0;
    float max = 0;
    float bounciness = 0;           // 0: stops dead at a limit; 1: bounces back at full speed
    float bounceMinVelocity = 0.2f; // slower approaches (degrees/s) never bounce
    float contactDistance = 0;      // kept for designers; the solver engages exactly at the limit

    void Fields(FieldVisitor& v) {
        v("_min", min);
        v("_max", max);
        v("_bounciness", bounciness);
        v("_bounceMinVelocity", bounceMinVelocity);
        v("_contactDistance", contactDistance);
    }
};

} // namespace Platform
