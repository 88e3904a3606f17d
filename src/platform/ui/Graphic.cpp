#include "platform/ui/Graphic.h"

#include "platform/core/FieldVisitor.h"

namespace Platform {

Graphic::~Graphic() = default;

void Graphic::Fields(FieldVisitor& v) {
    v("_color", _color);
    v("_raycastTarget", _raycastTarget);
}

} // namespace Platform
