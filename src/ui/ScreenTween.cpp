/*
 * Fades a screen's CanvasGroup when its animator enters the state this behaviour is attached to.
 * Input is switched at once, the start alpha is set, and a tween then drives the same function
 * from 0 to 1.
 */
#include "ui/ScreenTween.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/CanvasGroup.h"

namespace Quorvane {

void ScreenTween::Fields(Platform::FieldVisitor& v) {
    v("_fromAlpha", _fromAlpha);
    v("_toAlpha", _toAlpha);
    v("_duration", _duration);
    v("_ease", _ease);
    v("_interactable", _interactable);
}

void ScreenTween::OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo&) {
    Platform::GameObject& object = animator.GetGameObject();
    Platform::Ref<Platform::CanvasGroup> group(object.GetComponent<Platform::CanvasGroup>());
    if (group) {
        group->SetInteractable(_interactable);
        group->SetBlocksRaycasts(_interactable);
    }
    const float from = _fromAlpha;
    const float to = _toAlpha;
    // Captured by value because the tween calls it after this method has returned. From 0.2 to
    // 1.0, t = 0.5 gives alpha 0.6.
    const auto apply = [group, from, to](float t) {
        if (group) {
            group->SetAlpha(from + (to - from) * t);
        }
    };
    // Sets the start alpha now rather than at the tween's first step.
    apply(0.0f);
    Platform::Tween::Float(this, 0.0f, 1.0f, _duration, apply)
        .SetEase(_ease)
        .SetUnscaledTime(animator.UnscaledTime());
}

} // namespace Quorvane
