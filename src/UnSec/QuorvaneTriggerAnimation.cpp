#include "UnSec/QuorvaneTriggerAnimation.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"

namespace Quorvane {

void TriggerAnimation::Fields(Platform::FieldVisitor& v) {
    v("_delay", _delay);
    v("_trigger", _trigger);
    v("_reset", _reset);
}

void TriggerAnimation::OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo&) {
    if (_delay > 0.0f) {
        // The tween dies silently with this behaviour (and so with its Animator), so `this` is safe
        // in the callback.
        const Platform::Ref<Platform::Animator> target(animator);
        Platform::Tween::Float(this, 0.0f, 1.0f, _delay, [](float) {}).OnComplete([this, target] {
            if (target) {
                Apply(*target);
            }
        });
        return;
    }
    Apply(animator);
}

void TriggerAnimation::Apply(Platform::Animator& animator) const {
    if (_reset) {
        animator.ResetTrigger(_trigger);
    } else {
        animator.SetTrigger(_trigger);
    }
}

} // namespace Quorvane
