/*
 * Relays a stored message from the state's exit callback to the receiver beside the Animator.
 */
#include "UnSec/MessageOnEnd.h"

#include "UnSec/MessageReceiver.h"
#include "platform/anim/Animator.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"

namespace UnSec {

void MessageOnEnd::Fields(Platform::FieldVisitor& v) {
    v("_message", _message);
}

void MessageOnEnd::OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo&) {
    // Without a receiver on the object the message is dropped silently.
    if (auto* receiver = animator.GetComponent<MessageReceiver>()) {
        receiver->Receive(_message);
    }
}

} // namespace UnSec
