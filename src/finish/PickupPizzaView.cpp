/*
 * Reacts to the first matching collider by disabling itself, playing its feedback and then
 * changing the number of boxes through the pizza service. The component's enabled state doubles as
 * the record that it was collected.
 */
#include "finish/PickupPizzaView.h"

#include "finish/PizzaService.h"
#include "platform/anim/Animator.h"
#include "platform/core/FieldVisitor.h"
#include "platform/di/Injector.h"
#include "platform/physics/Collider.h"
#include "util/LayerMaskExtensions.h"

namespace Quorvane {

void PickupPizzaView::Fields(Platform::FieldVisitor& v) {
    v("_count", _count);
    v("_collisionMask", _collisionMask);
    v("_pickupAnimator", _pickupAnimator);
    v("_animatorTrigger", _animatorTrigger);
    v("_enableGOs", _enableGOs);
}

void PickupPizzaView::Inject(Platform::Injector& in) {
    in(_pizzaService);
}

void PickupPizzaView::OnTriggerEnter(Platform::Collider& other) {
    if (!Enabled() || !LayerMaskExtensions::IncludesLayer(_collisionMask, other.GetGameObject().Layer())) {
        return;
    }
    // Off before anything else: the truck's other colliders enter in the same step.
    SetEnabled(false);
    if (Platform::Animator* animator = _pickupAnimator.Get()) {
        animator->SetTrigger(_animatorTrigger);
    }
    for (const Platform::Ref<Platform::GameObject>& go : _enableGOs) {
        if (go) {
            go->SetActive(true);
        }
    }
    // Without the service the animation and the effects still play; only the box count is left
    // alone.
    if (_pizzaService == nullptr) {
        return;
    }
    // The service takes the amount as a positive number: a count of -3 becomes RemovePizza(3), and
    // 0 becomes RemovePizza(0).
    if (_count <= 0) {
        _pizzaService->RemovePizza(-_count);
    } else {
        _pizzaService->AddPizza(_count);
    }
}

} // namespace Quorvane
