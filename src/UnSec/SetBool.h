#pragma once

#include "platform/anim/StateMachineBehaviour.h"

#include <string>

namespace UnSec {

// Sets a boolean parameter of the state machine when the state is entered.
class SetBool final : public Platform::StateMachineBehaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& state) override;

private:
    std::string _parameter;
    bool _value = false;
};

} // namespace UnSec
