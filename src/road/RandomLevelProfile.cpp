/*
 * Saves or loads the section list by visiting its one field.
 */
#include "road/RandomLevelProfile.h"

#include "platform/core/FieldVisitor.h"

namespace Quorvane {

void RandomLevelProfile::Fields(Platform::FieldVisitor& v) {
    v("_sections", _sections);
}

} // namespace Quorvane
