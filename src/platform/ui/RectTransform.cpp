#include "platform/ui/RectTransform.h"

#include "platform/core/FieldVisitor.h"

namespace Platform {

RectTransform::~RectTransform() = default;

void RectTransform::Fields(FieldVisitor& v) {
    v("_anchorMin", _anchorMin);
    v("_anchorMax", _anchorMax);
    v("_pivot", _pivot);
    v("_anchoredPosition", _anchoredPosition);
    v("_sizeDelta", _sizeDelta);
}

} // namespace Platform
