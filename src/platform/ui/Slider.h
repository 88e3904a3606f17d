#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace Platform {

// A horizontal value control. The fill rectangle's right anchor follows the value's place between
// the minimum and the maximum (its left anchor stays), the optional handle's anchors sit there
// too. Pressing or dragging in the slider's rectangle sets the value from the pointer's x.
class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    Slider() = default;
    ~Slider() override;

    void Fields(FieldVisitor& v) override;

    float Value() const { return _value; }
    // Clamped to the range; raises OnValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at the minimum, 1 at the maximum (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    // Sets both ends and clamps the value into them (raising OnValueChanged if that moved it).
    void SetRange(float minValue, float maxValue);

    RectTransform* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    Event<float> OnValueChanged;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void Set(float value, bool notify);
    void SetFromPointer(const Vector2& screenPosition);
    void UpdateVisuals();

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _value = 0.0f;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
};

} // namespace Platform
