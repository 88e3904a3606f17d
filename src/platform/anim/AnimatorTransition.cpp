/*
 * Fills in a transition in code or through a FieldVisitor. AddCondition and WithExitTime return
 * the transition itself, so one chain of calls can add several conditions and an exit time to it.
 */
#include "platform/anim/AnimatorTransition.h"

#include "platform/core/FieldVisitor.h"

namespace Platform {

AnimatorTransition& AnimatorTransition::AddCondition(AnimatorConditionMode mode, std::string parameter,
                                                     float threshold) {
    AnimatorCondition& condition = conditions.emplace_back();
    condition.mode = mode;
    condition.parameter = std::move(parameter);
    condition.threshold = threshold;
    return *this;
}

AnimatorTransition& AnimatorTransition::WithExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

// targetIndex is left out, since it is resolved from `to` when the Animator is built.
void AnimatorTransition::Fields(FieldVisitor& v) {
    v("to", to);
    v("conditions", conditions);
    v("hasExitTime", hasExitTime);
    v("exitTime", exitTime);
    v("duration", duration);
    v("canTransitionToSelf", canTransitionToSelf);
}

} // namespace Platform
