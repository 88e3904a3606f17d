#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace Platform {

// The rectangle of a UI element, kept beside the object's Transform: where it hangs in its
// parent's rectangle (anchors), its own reference point (pivot), and its offset and size relative
// to the anchors. Anchors and pivot are fractions of a rectangle, (0, 0) bottom left.
class RectTransform : public Component {
public:
    RectTransform() = default;
    ~RectTransform() override;

    void Fields(FieldVisitor& v) override;

    const Vector2& AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& anchor) { _anchorMin = anchor; }
    const Vector2& AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& anchor) { _anchorMax = anchor; }
    const Vector2& Pivot() const { return _pivot; }
    void SetPivot(const Vector2& pivot) { _pivot = pivot; }
    // The pivot's offset from the anchors' reference point.
    const Vector2& AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(const Vector2& position) { _anchoredPosition = position; }
    // The size beyond the distance between the anchors (the plain size when the anchors meet).
    const Vector2& SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& size) { _sizeDelta = size; }

private:
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{0.0f, 0.0f};
    Vector2 _sizeDelta{100.0f, 100.0f};
};

} // namespace Platform
