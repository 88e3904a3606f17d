#pragma once

#include "platform/anim/StateMachineBehaviour.h"

#include <string>

namespace Platform {
class Animator;
}

namespace Quorvane {

// Sets (or, with `_reset`, resets) a trigger of the state machine when the state is entered, at
// once or after a delay of game time. The delay runs as a tween keyed by this behaviour, so
// entering the state again starts the delay over. (Not the sequence action UnSec::TriggerAnimation;
// the file is named apart from it.)
class TriggerAnimation final : public Platform::StateMachineBehaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& state) override;

private:
    void Apply(Platform::Animator& animator) const;

    float _delay = 0.0f;
    std::string _trigger;
    bool _reset = false;
};

} // namespace Quorvane
