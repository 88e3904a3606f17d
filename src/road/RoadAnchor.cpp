/*
 * Stores the anchor's type; the path bake reads only its position.
 */
#include "road/RoadAnchor.h"

#include "platform/core/FieldVisitor.h"

namespace Quorvane {

void RoadAnchor::Fields(Platform::FieldVisitor& v) {
    v("_type", _type);
}

} // namespace Quorvane
