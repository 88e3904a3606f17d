/*
 * Copies two public fields into the animator that Awake finds on the same object; the names passed
 * in Update must match the state machine's parameters, and without an animator nothing is written.
 */
#include "skins/BgrAnimController.h"

#include "platform/anim/Animator.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"

namespace Quorvane {

void BgrAnimController::Fields(Platform::FieldVisitor& v) {
    v("Show", Show);
    v("AnimationSpeed", AnimationSpeed);
}

void BgrAnimController::Awake() {
    _animator = GetGameObject().GetComponent<Platform::Animator>();
}

void BgrAnimController::Update() {
    if (Platform::Animator* animator = _animator.Get()) {
        animator->SetFloat("AnimationSpeed", AnimationSpeed);
        animator->SetBool("Show", Show);
    }
}

} // namespace Quorvane
