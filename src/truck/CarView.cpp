/*
 * Exposes the base vehicle's fields, then the car's own top speed.
 */
#include "truck/CarView.h"

#include "platform/core/FieldVisitor.h"

namespace Quorvane {

void CarView::Fields(Platform::FieldVisitor& v) {
    TruckView::Fields(v);
    v("_maxSpeedOverride", _maxSpeedOverride);
}

} // namespace Quorvane
