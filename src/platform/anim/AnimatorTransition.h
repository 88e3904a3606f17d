#pragma once

#include "platform/anim/AnimatorCondition.h"

#include <string>
#include <vector>

namespace Platform {

class FieldVisitor;

// A way out of a state (or out of any state) into the state named `to`. It is taken when all of its
// conditions hold and, with an exit time, once the state's normalized time has reached `exitTime`.
// Transitions are instant: `duration` is kept with the data for the blends a renderer may do.
struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    // For transitions from any state: whether it may leave and re-enter the state it leads to.
    bool canTransitionToSelf = false;

    int targetIndex = -1; // resolved when the Animator is built; -1 leaves the transition unused

    AnimatorTransition& AddCondition(AnimatorConditionMode mode, std::string parameter,
                                     float threshold = 0.0f);
    AnimatorTransition& WithExitTime(float normalizedTime);

    void Fields(FieldVisitor& v);
};

} // namespace Platform
