#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/Rect.h"

namespace Platform {

// The rectangle of a UI element, kept beside the object's Transform: where it hangs in its
// parent's rectangle (anchors), its own reference point (pivot), and its offset and size relative
// to the anchors. Anchors and pivot are fractions of a rectangle, (0, 0) bottom left.
//
// Rectangles are axis-aligned in canvas units: the canvas is the root rectangle, (0, 0) at its
// bottom left; an object without a RectTransform passes its parent's rectangle on to its children.
// The Transform's rotation and scale do not enter the UI's rectangles.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    ~RectTransform() override;

    void Fields(FieldVisitor& v) override;

    const Vector2& AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& anchor) { _anchorMin = anchor; }
    const Vector2& AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& anchor) { _anchorMax = anchor; }
    const Vector2& Pivot() const { return _pivot; }
    void SetPivot(const Vector2& pivot) { _pivot = pivot; }
    // The pivot's offset from the anchors' reference point (the point between the anchors that
    // sits where the pivot sits in the rectangle).
    const Vector2& AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(const Vector2& position) { _anchoredPosition = position; }
    // The size beyond the distance between the anchors (the plain size when the anchors meet).
    const Vector2& SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& size) { _sizeDelta = size; }

    // This rectangle inside a parent rectangle, in the parent rectangle's space.
    Rect RectIn(const Rect& parentRect) const;
    // The rectangle this one hangs in, in canvas units: the nearest parent with a RectTransform,
    // or the canvas itself; an empty rectangle at the origin outside any canvas.
    Rect ParentRect() const;
    // This rectangle in canvas units; the whole canvas on the canvas's own object.
    Rect WorldRect() const;
    Vector2 Size() const { return WorldRect().size; }
    // Gives the rectangle this size along one axis by changing the size delta; anchors, pivot and
    // anchored position stay.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

private:
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{0.0f, 0.0f};
    Vector2 _sizeDelta{100.0f, 100.0f};
};

} // namespace Platform
