#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <string>

namespace UnSec {
class MessageReceiver;
}

namespace Quorvane {

// A short in-run message. Activating its object plays its animation from the start; the animation
// ends by sending `_deactivateOnMessage` to the receiver, which takes the popup down again.
class PopupView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    // An already visible popup is left alone, so its animation does not restart.
    void Activate();
    void Deactivate();

protected:
    void Awake() override;

private:
    Platform::Ref<UnSec::MessageReceiver> _messageReceiver;
    std::string _deactivateOnMessage;
    Platform::Subscription _messageSubscription;
};

} // namespace Quorvane
