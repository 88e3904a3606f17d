#pragma once

#include "finish/PizzaService.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Platform {
class GameObject;
}

#include <vector>

namespace Quorvane {

class PizzaBox;

// The pile of boxes on the truck's roof, following the pizza service: each added box is hinged to
// the one below (the first to the truck's own base box), each removed one waits switched off in a
// pool for reuse. The pool starts with MaxStack boxes, made with the truck, so that pickups during a
// run copy nothing; a taller pile makes more. The top box swings the most, the lowest the least.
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
    // Index 0 is the lowest box.
    PizzaBox* At(int index) const { return _stack[static_cast<std::size_t>(index)].Get(); }
    PizzaBox* Own() const { return _own.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PizzaService_PizzaAdded(int count);
    void PizzaService_PizzaRemoved(int count);
    PizzaBox* GetBox();
    // A switched-off copy of the template at the end of the stack's children; none (with an error)
    // when the template carries no PizzaBox.
    PizzaBox* CreateBox(const Platform::GameObject& original);
    void FreeBox(PizzaBox& box);
    void UpdateLimits();

    // Designer.
    Platform::Ref<PizzaBox> _own;

    // Injected.
    Services::PizzaService* _pizzaService = nullptr;
    const Services::PizzaService::Settings* _settings = nullptr;

    // Back is the top; both lists grow to their high-water mark and stay.
    std::vector<Platform::Ref<PizzaBox>> _stack;
    std::vector<Platform::Ref<PizzaBox>> _pizzaPool;
    Platform::Subscription _added;
    Platform::Subscription _removed;
};

} // namespace Quorvane
