#pragma once

#include "platform/core/Event.h"
#include "platform/core/FieldRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/di/Deps.h"

namespace Quorvane::Services {

class StatService;

// The pizza count's changes: road pickups add and take away boxes through it, the statistics keep
// the count, and the stack on the truck follows the events.
class PizzaService {
public:
    class Settings {
    public:
        // Template of one box; its root carries a PizzaBox.
        Platform::GameObject* Template() const { return _pizzaTemplate.Get(); }
        // Vertical spacing of two stacked boxes, m.
        float ConnectDistance() const { return _connectDistance; }
        // Hinge swing of the topmost box, degrees; the boxes below swing less.
        float MaxJointAngleLimit() const { return _maxJointAngleLimit; }
        // Boxes the stack makes ahead, with the truck; the pile itself has no upper bound.
        int MaxStack() const { return _maxStack; }

        template <class V>
        void Fields(V& v) {
            v("_pizzaTemplate", _pizzaTemplate);
            v("_connectDistance", _connectDistance, Platform::InRange{0.0f, 10.0f});
            v("_maxJointAngleLimit", _maxJointAngleLimit, Platform::InRange{0.0f, 90.0f});
            v("_maxStack", _maxStack);
        }

    private:
        Platform::Ref<Platform::GameObject> _pizzaTemplate;
        float _connectDistance = 0.4f;
        float _maxJointAngleLimit = 3.0f;
        int _maxStack = 20;
    };

    using Dependencies = Platform::Deps<StatService>;
    explicit PizzaService(StatService& statService) : _statService(statService) {}
    PizzaService(const PizzaService&) = delete;
    PizzaService& operator=(const PizzaService&) = delete;

    // The statistics first, then the event, so listeners read the new count.
    void AddPizza(int count);
    // The statistics' count stops at 0.
    void RemovePizza(int count);

    Platform::Event<int> PizzaAdded;
    Platform::Event<int> PizzaRemoved;

private:
    StatService& _statService;
};

} // namespace Quorvane::Services
