#pragma once

#include "UnSec/MessageReceiver.h"
#include "UnSec/SequenceAction.h"
#include "platform/core/Ref.h"

#include <string>

namespace UnSec {

// Holds the sequence until a receiver hears one exact message (case-sensitive); other messages
// are ignored, and it stops listening at the first match. Without a receiver it ends at once; a
// message that never comes keeps the sequence waiting until it is restarted.
class WaitForMessage final : public SequenceAction {
public:
    static constexpr SequenceActionInfoAttribute SequenceActionInfo{"Wait For Message", "Wait For Message"};

    void Fields(Platform::FieldVisitor& v) override;
    Platform::Routine Run() override;
    std::string ListDescription() const override;

    bool MessageReceived() const { return _messageReceived; }

private:
    Platform::Ref<MessageReceiver> _target;
    std::string _message;

    // Run time.
    bool _messageReceived = false;
};

} // namespace UnSec
