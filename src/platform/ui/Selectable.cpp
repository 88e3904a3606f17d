/*
 * Answers whether a control may act now: its own switch, its active and destroying state and the
 * canvas groups must all agree.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/CanvasGroup.h"

namespace Platform {

Selectable::~Selectable() = default;

void Selectable::Fields(FieldVisitor& v) {
    v("_interactable", _interactable);
}

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && !IsDestroying() &&
           CanvasGroup::AllowsInteraction(GetGameObject());
}

} // namespace Platform
