#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

#include <string>

namespace UnSec {

// Where the animation relays on the same object deliver their messages; sequence steps and popups
// listen here. A message sent while nobody listens is lost.
class MessageReceiver final : public Platform::Behaviour {
public:
    MessageReceiver();
    ~MessageReceiver() override;

    void Receive(const std::string& message);
    // A state's length in seconds.
    void Receive(float length);

    Platform::Event<const std::string&> MessageReceived;
    Platform::Event<float> LengthReceived;
};

} // namespace UnSec
