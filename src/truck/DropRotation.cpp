/*
 * Resets the world rotation in each physics step, undoing inherited turns.
 */
#include "truck/DropRotation.h"

#include "platform/core/Transform.h"

namespace Quorvane {

void DropRotation::FixedUpdate() {
    GetTransform().SetRotation(Platform::Math::Identity());
}

} // namespace Quorvane
