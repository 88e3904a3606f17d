/*
 * Turns each Receive call into an event; the argument's type decides between MessageReceived and
 * LengthReceived.
 */
#include "UnSec/MessageReceiver.h"

namespace UnSec {

MessageReceiver::MessageReceiver() = default;
MessageReceiver::~MessageReceiver() = default;

void MessageReceiver::Receive(const std::string& message) {
    MessageReceived.Raise(message);
}

void MessageReceiver::Receive(float length) {
    LengthReceived.Raise(length);
}

} // namespace UnSec
