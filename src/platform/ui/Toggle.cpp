/*
 * Holds an on/off state and enables its graphic to match. Setters and clicks meet in Set, which
 * ignores an unchanged state and updates the graphic before it raises the event, so listeners find
 * the two in step.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/FieldVisitor.h"

namespace Platform {

Toggle::~Toggle() = default;

void Toggle::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("_isOn", _isOn);
    v("_graphic", _graphic);
}

void Toggle::Awake() {
    // A state loaded through Fields does not pass through Set, so the graphic is matched here.
    UpdateGraphic();
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    _graphic = graphic;
    UpdateGraphic();
}

void Toggle::Set(bool on, bool notify) {
    if (on == _isOn) {
        return;
    }
    _isOn = on;
    UpdateGraphic();
    if (notify) {
        OnValueChanged.Raise(_isOn);
    }
}

void Toggle::UpdateGraphic() {
    if (Graphic* graphic = _graphic.Get()) {
        graphic->SetEnabled(_isOn);
    }
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) {
        SetIsOn(!_isOn);
    }
}

} // namespace Platform
