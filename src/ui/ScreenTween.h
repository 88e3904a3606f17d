#pragma once

#include "platform/anim/Ease.h"
#include "platform/anim/StateMachineBehaviour.h"

namespace Quorvane {

// A screen's show or hide animation, attached to a state of the screen's state machine: entering
// the state fades the object's CanvasGroup and scales the object from the "from" values to the
// "to" values. The group accepts taps only while `_interactable`, from the moment the state is
// entered, so a hiding screen cannot be tapped twice. A machine on unscaled time (a pause screen)
// animates on unscaled time too.
class ScreenTween final : public Platform::StateMachineBehaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& state) override;

private:
    float _fromAlpha = 0.0f;
    float _toAlpha = 1.0f;
    float _duration = 0.25f;
    Platform::Ease _ease = Platform::Ease::OutQuad;
    bool _interactable = true;
};

} // namespace Quorvane
