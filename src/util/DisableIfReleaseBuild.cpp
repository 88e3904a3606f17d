/*
 * Sets the object's active state in Awake from a flag fixed at compile time.
 */
#include "util/DisableIfReleaseBuild.h"

#include "platform/core/GameObject.h"

namespace Quorvane {

const bool DisableIfReleaseBuild::IsReleaseBuild = QUORVANE_RELEASE_BUILD != 0;

void DisableIfReleaseBuild::Awake() {
    GetGameObject().SetActive(!_isRelese);
}

} // namespace Quorvane
