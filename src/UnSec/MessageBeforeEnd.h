#pragma once

#include "platform/anim/StateMachineBehaviour.h"

#include <string>

namespace UnSec {

// Sends its message to the state machine's MessageReceiver shortly before the entered state ends:
// `_advance` is measured in the state's own time, so it shrinks as the state plays faster. When
// that moment is already past on entry, the message goes at once. The wait runs on the receiver.
class MessageBeforeEnd final : public Platform::StateMachineBehaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& state) override;

private:
    std::string _message;
    float _advance = 0.0f;
};

} // namespace UnSec
