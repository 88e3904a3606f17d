/*
 * Shows and hides a popup by switching its own game object on and off; a matching message from the
 * receiver also hides it.
 */
#include "ui/PopupView.h"

#include "UnSec/MessageReceiver.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"

namespace Quorvane {

void PopupView::Fields(Platform::FieldVisitor& v) {
    v("_messageReceiver", _messageReceiver);
    v("_deactivateOnMessage", _deactivateOnMessage);
}

void PopupView::Awake() {
    if (UnSec::MessageReceiver* receiver = _messageReceiver.Get()) {
        _messageSubscription = receiver->MessageReceived.Subscribe([this](const std::string& message) {
            // The whole text must match, case included; other messages on the same receiver are
            // ignored.
            if (message == _deactivateOnMessage) {
                Deactivate();
            }
        });
    }
}

void PopupView::Activate() {
    Platform::GameObject& object = GetGameObject();
    if (!object.ActiveSelf()) {
        object.SetActive(true);
    }
}

void PopupView::Deactivate() {
    GetGameObject().SetActive(false);
}

} // namespace Quorvane
