/*
 * Carries a parameter's name, type and defaults through a FieldVisitor; all three defaults are
 * visited whatever the type is.
 */
#include "platform/anim/AnimatorParameter.h"

#include "platform/core/FieldVisitor.h"

namespace Platform {

void AnimatorParameter::Fields(FieldVisitor& v) {
    v("name", name);
    v("type", type);
    v("defaultBool", defaultBool);
    v("defaultFloat", defaultFloat);
    v("defaultInt", defaultInt);
}

} // namespace Platform
