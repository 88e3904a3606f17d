#include "UnSec/MessageAfterStart.h"

#include "UnSec/MessageReceiver.h"
#include "platform/anim/Animator.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace UnSec {

namespace {
// Parameters by value: the routine outlives the call, and the behaviour may die before it ends.
Platform::Routine SendAfter(Platform::Ref<MessageReceiver> receiver, std::string message, float delay) {
    co_await Platform::WaitForSeconds{delay};
    if (receiver) {
        receiver->Receive(message);
    }
}
} // namespace

void MessageAfterStart::Fields(Platform::FieldVisitor& v) {
    v("_message", _message);
    v("_delay", _delay);
}

void MessageAfterStart::OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo&) {
    if (auto* receiver = animator.GetComponent<MessageReceiver>()) {
        receiver->StartRoutine(SendAfter(receiver, _message, _delay));
    }
}

} // namespace UnSec
