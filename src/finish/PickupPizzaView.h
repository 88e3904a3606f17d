#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace Quorvane {

namespace Services {
class PizzaService;
}

// A pickup on the road: the first collider of a layer in its mask to enter it adds _count boxes
// (a count of 0 or less takes -_count away), plays its animation and switches its effects on.
// Collected once; it then stays switched off.
class PickupPizzaView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    int Count() const { return _count; }
    void SetCount(int count) { _count = count; }
    void SetCollisionMask(int mask) { _collisionMask = mask; }

protected:
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    // Designer.
    int _count = 1;
    int _collisionMask = 0;
    Platform::Ref<Platform::Animator> _pickupAnimator;
    std::string _animatorTrigger;
    std::vector<Platform::Ref<Platform::GameObject>> _enableGOs;

    // Injected.
    Services::PizzaService* _pizzaService = nullptr;
};

} // namespace Quorvane
