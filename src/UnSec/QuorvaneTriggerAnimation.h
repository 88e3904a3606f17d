#pragma once

#include "platform/anim/StateMachineBehaviour.h"

#include <string>

namespace Platform {
class Animator;
}

namespace Quorvane {

// Sets (or, with `_reset`, resets) a trigger of the state machine when the state is entered, at
// once or after a delay of game time. Every entry fires: entering the state again within the delay
// starts a second delay beside the first. (Not the sequence action UnSec::TriggerAnimation; the file
// is named apart from it.)
class TriggerAnimation final : public Platform::StateMachineBehaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& state) override;

private:
    static void Apply(Platform::Animator& animator, const std::string& trigger, bool reset);

    float _delay = 0.0f;
    std::string _trigger;
    bool _reset = false;
};

} // namespace Quorvane
