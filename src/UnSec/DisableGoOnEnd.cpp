/*
 * Switches off the Animator's own game object in the exit callback, whichever state comes next.
 */
#include "UnSec/DisableGoOnEnd.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace Quorvane {

void DisableGoOnEnd::OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo&) {
    animator.GetGameObject().SetActive(false);
}

} // namespace Quorvane
