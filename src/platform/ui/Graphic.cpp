/*
 * Paints a plain rectangle in the tinted colour; the visitor gets the designer's colour and the
 * raycast flag, not the tint.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/UiPainter.h"

namespace Platform {

Graphic::~Graphic() = default;

void Graphic::Fields(FieldVisitor& v) {
    v("_color", _color);
    v("_raycastTarget", _raycastTarget);
}

void Graphic::Paint(UiPainter& painter) {
    painter.FillRect(painter.CurrentRect(), TintedColor());
}

} // namespace Platform
