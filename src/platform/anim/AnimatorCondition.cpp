/*
 * Carries the authored part of a condition through a FieldVisitor; parameterIndex stays out
 * because it is resolved from the name.
 */
#include "platform/anim/AnimatorCondition.h"

#include "platform/core/FieldVisitor.h"

namespace Platform {

void AnimatorCondition::Fields(FieldVisitor& v) {
    v("mode", mode);
    v("parameter", parameter);
    v("threshold", threshold);
}

} // namespace Platform
