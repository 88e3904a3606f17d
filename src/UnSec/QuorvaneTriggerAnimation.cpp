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
        // Unkeyed: a key would kill the earlier delay when the state is entered again within it,
        // and each entry must fire. The callback holds only copies and a guarded reference, so it
        // is safe whatever becomes of this behaviour or its Animator.
        const Platform::Ref<Platform::Animator> target(animator);
        Platform::Tween::Float(nullptr, 0.0f, 1.0f, _delay, [](float) {
        }).OnComplete([target, trigger = _trigger, reset = _reset] {
            if (target) {
                Apply(*target, trigger, reset);
            }
        });
        return;
    }
    Apply(animator, _trigger, _reset);
}

void TriggerAnimation::Apply(Platform::Animator& animator, const std::string& trigger, bool reset) {
    if (reset) {
        animator.ResetTrigger(trigger);
    } else {
        animator.SetTrigger(trigger);
    }
}

} // namespace Quorvane
