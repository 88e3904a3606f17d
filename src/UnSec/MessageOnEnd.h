#pragma once

#include "platform/anim/StateMachineBehaviour.h"

#include <string>

namespace UnSec {

// Sends its message to the state machine's MessageReceiver when the state is left.
class MessageOnEnd final : public Platform::StateMachineBehaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo& state) override;

private:
    std::string _message;
};

} // namespace UnSec
