/*
 * Combines the groups on an object and its ancestors into one opacity or one yes/no answer. The
 * three static queries share one upward walk and differ in how they fold the groups: a product for
 * opacity, a logical and for the flags. Nothing is cached, so a changed group counts from the next
 * query.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Platform {

namespace {
// Calls visit(group) for each enabled group from the object up, until one ignores its parents.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit&& visit) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        const CanvasGroup* group = t->GetGameObject().GetComponent<CanvasGroup>();
        // A disabled group is skipped whole, its ignore flag included, so the walk goes on past
        // it.
        if (group == nullptr || !group->Enabled()) {
            continue;
        }
        visit(*group);
        if (group->IgnoreParentGroups()) {
            return;
        }
    }
}
} // namespace

CanvasGroup::~CanvasGroup() = default;

void CanvasGroup::Fields(FieldVisitor& v) {
    v("_alpha", _alpha);
    v("_interactable", _interactable);
    v("_blocksRaycasts", _blocksRaycasts);
    v("_ignoreParentGroups", _ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = Math::Clamp01(alpha);
}

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float alpha = 1.0f;
    // Alphas of 0.5 on the object and 0.4 on its parent give 0.2; with no group the result stays
    // 1.
    ForEachGroup(object, [&](const CanvasGroup& group) { alpha *= group.Alpha(); });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allows = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { allows = allows && group.Interactable(); });
    return allows;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allows = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { allows = allows && group.BlocksRaycasts(); });
    return allows;
}

} // namespace Platform
