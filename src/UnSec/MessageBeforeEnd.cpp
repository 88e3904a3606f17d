#include "UnSec/MessageBeforeEnd.h"

#include "UnSec/MessageReceiver.h"
#include "platform/anim/Animator.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

#include <cmath>

namespace UnSec {

namespace {
Platform::Routine SendAfter(Platform::Ref<MessageReceiver> receiver, std::string message, float delay) {
    if (delay > 0.0f) {
        co_await Platform::WaitForSeconds{delay};
    }
    if (receiver) {
        receiver->Receive(message);
    }
}
} // namespace

void MessageBeforeEnd::Fields(Platform::FieldVisitor& v) {
    v("_message", _message);
    v("_advance", _advance);
}

void MessageBeforeEnd::OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& state) {
    auto* receiver = animator.GetComponent<MessageReceiver>();
    if (receiver == nullptr) {
        return;
    }
    // Counted back from when the state really ends at its speed; `_advance` is in the state's
    // own time. A state standing still has no end to count back from: the message goes at once.
    const float rate = std::abs(state.speed * state.speedMultiplier);
    const float delay = rate > 0.0f ? state.PlayLength() - _advance / rate : 0.0f;
    receiver->StartRoutine(SendAfter(receiver, _message, delay));
}

} // namespace UnSec
