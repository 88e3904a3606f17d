/*
 * Writes the target's position plus the offset in LateUpdate, leaving rotation alone; without a
 * target the object is not moved.
 */
#include "skins/ForwardTo.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"

namespace Quorvane {

void ForwardTo::Fields(Platform::FieldVisitor& v) {
    v("_target", _target);
    v("_offset", _offset);
}

void ForwardTo::LateUpdate() {
    if (const Platform::Transform* target = _target.Get()) {
        GetTransform().SetPosition(target->Position() + _offset);
    }
}

} // namespace Quorvane
