#pragma once

#include "platform/anim/StateMachineBehaviour.h"

namespace Quorvane {

// Deactivates the state machine's object when the state is left (a hide animation that ends by
// switching its object off).
class DisableGoOnEnd final : public Platform::StateMachineBehaviour {
public:
    void OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo& state) override;
};

} // namespace Quorvane
