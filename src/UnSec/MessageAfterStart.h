#pragma once

#include "platform/anim/StateMachineBehaviour.h"

#include <string>

namespace UnSec {

// Sends its message to the state machine's MessageReceiver a delay of game time after the state is
// entered (never before the next frame). The wait runs on the receiver, so the message comes even
// if the state has been left by then.
class MessageAfterStart final : public Platform::StateMachineBehaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& state) override;

private:
    std::string _message;
    float _delay = 0.0f;
};

} // namespace UnSec
