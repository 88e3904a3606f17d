/*
 * Polls the last used input device each frame and, when its kind changes, swaps the hint's text
 * and shows or hides the hand.
 */
#include "ui/SteeringHintView.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace Quorvane {

void SteeringHintView::Fields(Platform::FieldVisitor& v) {
    v("_text", _text);
    v("_hand", _hand);
    v("_pointerText", _pointerText);
    v("_keysText", _keysText);
    v("_padText", _padText);
}

const std::string& SteeringHintView::TextFor(Platform::InputDevice::Kind kind) const {
    switch (kind) {
    case Platform::InputDevice::Kind::Keyboard:
        return _keysText;
    case Platform::InputDevice::Kind::Gamepad:
        return _padText;
    // A pointer, and any kind without a text of its own, gets the pointer text.
    default:
        return _pointerText;
    }
}

void SteeringHintView::Update() {
    const Platform::InputDevice::Kind kind = Platform::InputDevice::Last();
    // `_shown` starts empty and so equals no kind: the first frame always fills in the hint.
    if (_shown == kind) {
        return;
    }
    _shown = kind;
    if (Platform::Text* text = _text.Get()) {
        text->SetText(TextFor(kind));
    }
    if (Platform::GameObject* hand = _hand.Get()) {
        hand->SetActive(kind == Platform::InputDevice::Kind::Pointer);
    }
}

} // namespace Quorvane
