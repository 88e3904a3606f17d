/*
 * Turns pointer events into a pressed state, a tint on the target graphic and click notifications.
 * Down and up events move a counter, CurrentState derives the state from it and from
 * IsInteractable, and ApplyTint pushes the matching colour. Clicks go to Press, which looks at
 * IsInteractable but not at the counter.
 */
#include "platform/ui/Button.h"

#include "platform/core/FieldVisitor.h"

namespace Platform {

Button::~Button() = default;

void Button::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("_targetGraphic", _targetGraphic);
    v("_normalColor", _normalColor);
    v("_pressedColor", _pressedColor);
    v("_disabledColor", _disabledColor);
    v("_onClick", _onClick);
    v("_primary", _primary);
}

void Button::Awake() {
    ApplyTint();
}

void Button::OnDisable() {
    // The release will not reach a disabled button.
    _pointersDown = 0;
    ApplyTint();
}

void Button::LateUpdate() {
    ApplyTint();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = graphic;
    ApplyTint();
}

Button::State Button::CurrentState() const {
    // Inert wins over held: a button switched off in mid-press shows the disabled colour while its
    // counter is still above zero.
    if (!IsInteractable()) {
        return State::Disabled;
    }
    return _pointersDown > 0 ? State::Pressed : State::Normal;
}

void Button::ApplyTint() {
    Graphic* graphic = _targetGraphic.Get();
    if (graphic == nullptr) {
        return;
    }
    switch (CurrentState()) {
    case State::Normal:
        graphic->SetTint(_normalColor);
        break;
    case State::Pressed:
        graphic->SetTint(_pressedColor);
        break;
    case State::Disabled:
        graphic->SetTint(_disabledColor);
        break;
    }
}

void Button::Press() {
    if (!IsInteractable()) {
        return;
    }
    // A listener may destroy the button (a screen closing itself).
    const Ref<Button> self(this);
    OnClick.Raise();
    if (self) {
        _onClick.Invoke(this);
    }
}

void Button::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) {
        ++_pointersDown;
    }
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    // A release can come without a counted press, when the button was inert at the time.
    // Unguarded, the counter would drop to -1 and the next press would only bring it to 0, which
    // shows as Normal.
    if (_pointersDown > 0) {
        --_pointersDown;
    }
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

} // namespace Platform
