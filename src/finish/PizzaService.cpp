/*
 * Passes pizza count changes to the statistics, then raises the event with the requested number,
 * unclamped.
 */
#include "finish/PizzaService.h"

#include "core/StatService.h"

namespace Quorvane::Services {

void PizzaService::AddPizza(int count) {
    _statService.AddPizza(count);
    PizzaAdded.Raise(count);
}

void PizzaService::RemovePizza(int count) {
    _statService.RemovePizza(count);
    PizzaRemoved.Raise(count);
}

} // namespace Quorvane::Services
