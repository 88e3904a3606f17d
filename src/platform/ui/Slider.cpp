/*
 * Keeps a number inside a range and mirrors it in the anchors of two optional rectangles. Code,
 * pointer input and range changes all end in Set, which clamps, stores, moves the visuals and then
 * notifies if asked.
 */
#include "platform/ui/Slider.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace Platform {

Slider::~Slider() = default;

void Slider::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("_minValue", _minValue);
    v("_maxValue", _maxValue);
    v("_value", _value);
    v("_fillRect", _fillRect);
    v("_handleRect", _handleRect);
}

void Slider::Awake() {
    // A file may hold a value outside its range.
    Set(_value, false);
    // Set returns early when the loaded value was already in range, so the visuals need their own
    // update here.
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::NormalizedValue() const {
    const float range = _maxValue - _minValue;
    return range > 0.0f ? (_value - _minValue) / range : 0.0f;
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(Math::Lerp(_minValue, _maxValue, Math::Clamp01(normalized)));
}

void Slider::SetRange(float minValue, float maxValue) {
    _minValue = minValue;
    _maxValue = std::max(minValue, maxValue);
    Set(_value, true);
    // The place can move while the value stays: 5 is halfway along 0 to 10 but a quarter along 0
    // to 20.
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

void Slider::Set(float value, bool notify) {
    // std::clamp needs a low bound no higher than the high one; loaded ends of 5 and 2 give 5 for
    // both.
    const float clamped = std::clamp(value, _minValue, std::max(_minValue, _maxValue));
    if (clamped == _value) {
        return;
    }
    _value = clamped;
    UpdateVisuals();
    if (notify) {
        OnValueChanged.Raise(_value);
    }
}

void Slider::UpdateVisuals() {
    const float t = Math::Clamp01(NormalizedValue());
    if (RectTransform* fill = _fillRect.Get()) {
        fill->SetAnchorMax({t, fill->AnchorMax().y});
    }
    if (RectTransform* handle = _handleRect.Get()) {
        // Both anchors meet at t, so the handle's width is its size delta alone.
        handle->SetAnchorMin({t, handle->AnchorMin().y});
        handle->SetAnchorMax({t, handle->AnchorMax().y});
    }
}

void Slider::SetFromPointer(const Vector2& screenPosition) {
    if (!IsInteractable()) {
        return;
    }
    const RectTransform* rect = GetComponent<RectTransform>();
    const Canvas* canvas = GetComponentInParent<Canvas>();
    if (rect == nullptr || canvas == nullptr) {
        return;
    }
    const Rect area = rect->WorldRect();
    if (area.Width() <= 0.0f) {
        return;
    }
    const Vector2 point = canvas->ScreenToCanvas(screenPosition);
    // With the left edge at 100 and a width of 200, x 150 gives 0.25; positions past an edge clamp
    // to that end.
    SetNormalizedValue((point.x - area.min.x) / area.Width());
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
    SetFromPointer(eventData.position);
}

void Slider::OnDrag(const PointerEventData& eventData) {
    SetFromPointer(eventData.position);
}

} // namespace Platform
