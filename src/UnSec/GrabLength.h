#pragma once

#include "platform/anim/StateMachineBehaviour.h"

namespace UnSec {

// Sends the seconds the entered state takes at its speed (as MessageBeforeEnd counts them) to the
// state machine's MessageReceiver.
class GrabLength final : public Platform::StateMachineBehaviour {
public:
    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& state) override;
};

} // namespace UnSec
