/*
 * Computes rectangles on demand from anchors, pivot, offset and size. WorldRect and ParentRect
 * call each other up the hierarchy until a canvas supplies its own rectangle or the ancestors run
 * out.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace Platform {

RectTransform::~RectTransform() = default;

void RectTransform::Fields(FieldVisitor& v) {
    v("_anchorMin", _anchorMin);
    v("_anchorMax", _anchorMax);
    v("_pivot", _pivot);
    v("_anchoredPosition", _anchoredPosition);
    v("_sizeDelta", _sizeDelta);
}

// In a parent from 0 to 200, anchors 0 and 1, pivot 0.5, offset 0 and size delta -20 give size 180
// around 100, so 10 to 190.
Rect RectTransform::RectIn(const Rect& parentRect) const {
    const Vector2 anchorMin = parentRect.min + _anchorMin * parentRect.size;
    const Vector2 anchorMax = parentRect.min + _anchorMax * parentRect.size;
    const Vector2 size = anchorMax - anchorMin + _sizeDelta;
    const Vector2 reference = anchorMin + (anchorMax - anchorMin) * _pivot;
    const Vector2 pivot = reference + _anchoredPosition;
    return Rect{pivot - _pivot * size, size};
}

// Ancestors with neither component are skipped; with none left the result is an empty rectangle at
// the origin.
Rect RectTransform::ParentRect() const {
    for (const Transform* parent = GetTransform().Parent(); parent != nullptr; parent = parent->Parent()) {
        const GameObject& object = parent->GetGameObject();
        if (const Canvas* canvas = object.GetComponent<Canvas>()) {
            return canvas->CanvasRect();
        }
        if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
            return rect->WorldRect();
        }
    }
    return Rect{};
}

Rect RectTransform::WorldRect() const {
    if (const Canvas* canvas = GetComponent<Canvas>()) {
        return canvas->CanvasRect();
    }
    return RectIn(ParentRect());
}

// Solves RectIn's size formula for the delta: with parent size 200 and anchors 0.25 and 0.75, size
// 150 needs 50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const auto i = static_cast<Vector2::length_type>(axis);
    const Rect parent = ParentRect();
    _sizeDelta[i] = size - parent.size[i] * (_anchorMax[i] - _anchorMin[i]);
}

} // namespace Platform
