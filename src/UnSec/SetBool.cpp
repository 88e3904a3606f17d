/*
 * Writes the stored value on every entry to the state; leaving the state does not set it back.
 */
#include "UnSec/SetBool.h"

#include "platform/anim/Animator.h"
#include "platform/core/FieldVisitor.h"

namespace UnSec {

void SetBool::Fields(Platform::FieldVisitor& v) {
    v("_parameter", _parameter);
    v("_value", _value);
}

void SetBool::OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo&) {
    animator.SetBool(_parameter, _value);
}

} // namespace UnSec
