/*
 * Copies the target's own active flag to the toggle by polling, so code that switches the object
 * need not know of the toggle.
 */
#include "ui/SyncToggleWithGO.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Toggle.h"
#include "util/ComponentExtensions.h"

namespace Quorvane {

void SyncToggleWithGO::Fields(Platform::FieldVisitor& v) {
    v("_target", _target);
    v("_toggle", _toggle);
}

void SyncToggleWithGO::Awake() {
    ComponentExtensions::FindAndAssignComponent(*this, _toggle, false);
}

void SyncToggleWithGO::Update() {
    Platform::Toggle* toggle = _toggle.Get();
    Platform::GameObject* target = _target.Get();
    // The object decides: a toggle flipped without switching the object is set back here.
    if (toggle != nullptr && target != nullptr && toggle->IsOn() != target->ActiveSelf()) {
        toggle->SetIsOn(target->ActiveSelf());
    }
}

} // namespace Quorvane
