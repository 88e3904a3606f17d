/*
 * Passes the entered state's play length to the receiver's float overload, which raises
 * LengthReceived; without a receiver nothing is sent.
 */
#include "UnSec/GrabLength.h"

#include "UnSec/MessageReceiver.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace UnSec {

void GrabLength::OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& state) {
    if (auto* receiver = animator.GetComponent<MessageReceiver>()) {
        receiver->Receive(state.PlayLength());
    }
}

} // namespace UnSec
