#include "util/DisableIfReleaseBuild.h"

#include "platform/core/GameObject.h"

namespace Quorvane {

void DisableIfReleaseBuild::Awake() {
    GetGameObject().SetActive(!_isRelese);
}

} // namespace Quorvane
