/*
 * Polls the pizza count every frame and passes changes to a label and an animator. Each has its
 * own remembered count, so a missing one does not hold back the other.
 */
#include "ui/PizzaCountView.h"

#include "core/StatService.h"
#include "platform/anim/Animator.h"
#include "platform/core/FieldVisitor.h"
#include "platform/di/Injector.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>
#include <iterator>

namespace Quorvane {

void PizzaCountView::Fields(Platform::FieldVisitor& v) {
    v("_currentPizzaText", _currentPizzaText);
    v("_prefix", _prefix);
    v("_animator", _animator);
}

void PizzaCountView::Inject(Platform::Injector& in) {
    in(_statService);
}

void PizzaCountView::Update() {
    if (_statService == nullptr) {
        return;
    }
    const int count = _statService->PizzaCount();
    if (Platform::Text* text = _currentPizzaText.Get();
        text != nullptr && (!_shown || count != _shownPizza)) {
        // Clearing keeps the string's capacity, so later rewrites can reuse its memory. Prefix "x"
        // and count 3 give "x3".
        _buffer.clear();
        fmt::format_to(std::back_inserter(_buffer), "{0}{1}", _prefix, count);
        text->SetText(_buffer);
        _shownPizza = count;
        _shown = true;
    }
    // _pizza starts at 0, so a first count above 0 also triggers the effect.
    if (Platform::Animator* animator = _animator.Get(); animator != nullptr && count != _pizza) {
        animator->SetTrigger("Kill");
        _pizza = count;
    }
}

} // namespace Quorvane
