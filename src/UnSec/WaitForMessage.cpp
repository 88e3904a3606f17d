#include "UnSec/WaitForMessage.h"

#include "platform/core/Event.h"
#include "platform/core/FieldVisitor.h"

namespace UnSec {

void WaitForMessage::Fields(Platform::FieldVisitor& v) {
    v("_target", _target);
    v("_message", _message);
}

Platform::Routine WaitForMessage::Run() {
    if (!_target) {
        co_return;
    }
    _messageReceived = false;
    // The subscription lives in the routine, so a run cut short stops listening too. The action
    // itself may die while the routine waits: it is reached only through `self` from here on.
    const Platform::Ref<WaitForMessage> self(this);
    Platform::Subscription subscription;
    subscription = _target->MessageReceived.Subscribe([self, &subscription](const std::string& message) {
        if (self && message == self->_message) {
            self->_messageReceived = true;
            subscription.Reset();
        }
    });
    if (_messageReceived) {
        co_return;
    }
    co_await Platform::WaitUntil([self] { return !self || self->_messageReceived; });
}

std::string WaitForMessage::ListDescription() const {
    return _message + " | " + NameOf(_target.Get());
}

} // namespace UnSec
