#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <string>

namespace Platform {
class Animator;
class Text;
} // namespace Platform

namespace Quorvane {

namespace Services {
class StatService;
}

// "<prefix><pizzas on the truck>", with a "Kill" effect whenever the count changes (once per
// change, however many pizzas it takes). Label and animator are both optional.
class PizzaCountView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

protected:
    void Update() override;

private:
    Platform::Ref<Platform::Text> _currentPizzaText;
    std::string _prefix;
    Platform::Ref<Platform::Animator> _animator;
    Services::StatService* _statService = nullptr;
    // The last count the animator has seen.
    int _pizza = 0;

    // The count on the label, so it is only rewritten when it changes.
    int _shownPizza = 0;
    bool _shown = false;
    std::string _buffer;
};

} // namespace Quorvane
