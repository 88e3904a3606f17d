#pragma once

#include "finish/PizzaService.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace Platform {
class GameObject;
}

#include <vector>

namespace Quorvane {

class PizzaBox;

// The pile of boxes on the truck's roof, following the pizza service: each added box is hinged to
// the one below (the first to the truck's own base box), each removed one is knocked off the
// truck, tumbles for `_fallTime` seconds and then waits switched off in a pool for reuse (a box
// still falling is taken back first if one is needed). The pool starts with MaxStack boxes, made with the
// truck, so that pickups during a run copy nothing; a taller pile makes more. The top box swings the most,
// the lowest the least.
class PizzaStack final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    // From the top box down to the lowest.
    template <class F>
    void ForEachFromTop(F&& visit) const {
        for (auto it = _stack.rbegin(); it != _stack.rend(); ++it) {
            if (PizzaBox* box = it->Get()) {
                visit(*box);
            }
        }
    }
    int Count() const { return static_cast<int>(_stack.size()); }
    int PoolCount() const { return static_cast<int>(_pizzaPool.size()); }
    // Removed boxes still tumbling off the truck.
    int FallingCount() const { return static_cast<int>(_falling.size()); }
    // Index 0 is the lowest box.
    PizzaBox* At(int index) const { return _stack[static_cast<std::size_t>(index)].Get(); }
    PizzaBox* Own() const { return _own.Get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PizzaService_PizzaAdded(int count);
    void PizzaService_PizzaRemoved(int count);
    PizzaBox* GetBox();
    // A switched-off copy of the template at the end of the stack's children; none (with an error)
    // when the template carries no PizzaBox.
    PizzaBox* CreateBox(const Platform::GameObject& original);
    void FreeBox(PizzaBox& box);
    void KnockOff(PizzaBox& box);
    void UpdateLimits();

    struct Fall {
        Platform::Ref<PizzaBox> box;
        float since = 0.0f; // game time
    };

    // Designer.
    Platform::Ref<PizzaBox> _own;
    float _fallTime = 1.5f;
    // In the stack's own frame: back over the tailgate and a little up.
    Platform::Vector3 _fallImpulse{0.0f, 4.0f, -6.0f};
    // Falling boxes touch the ground only ("Debris" in physics.json): no pickup, trigger, zombie or
    // car takes them for the truck.
    int _fallLayer = 9;

    // Injected.
    Services::PizzaService* _pizzaService = nullptr;
    const Services::PizzaService::Settings* _settings = nullptr;

    // Back is the top; both lists grow to their high-water mark and stay.
    std::vector<Platform::Ref<PizzaBox>> _stack;
    std::vector<Platform::Ref<PizzaBox>> _pizzaPool;
    std::vector<Fall> _falling;
    Platform::Subscription _added;
    Platform::Subscription _removed;
};

} // namespace Quorvane
