/*
 * Polls the levels service each frame and formats the prefix and level into a label. Awake and
 * Reset find the label, and Update remembers what it last wrote.
 */
#include "ui/CurrentLevelView.h"

#include "core/LevelsService.h"
#include "platform/core/FieldVisitor.h"
#include "platform/di/Injector.h"
#include "platform/ui/Text.h"
#include "util/ComponentExtensions.h"

#include <fmt/format.h>
#include <iterator>

namespace Quorvane {

void CurrentLevelView::Fields(Platform::FieldVisitor& v) {
    v("_prefix", _prefix);
    v("_currentLevelText", _currentLevelText);
}

void CurrentLevelView::Inject(Platform::Injector& in) {
    in(_levelsService);
}

void CurrentLevelView::Reset() {
    ComponentExtensions::FindAndAssignComponent(*this, _currentLevelText, true);
    // Makes the next Update write again even at an unchanged level, since the label found may be a
    // different one.
    _shown = false;
}

void CurrentLevelView::Awake() {
    ComponentExtensions::FindAndAssignComponent(*this, _currentLevelText);
}

void CurrentLevelView::Update() {
    Platform::Text* text = _currentLevelText.Get();
    if (text == nullptr || _levelsService == nullptr) {
        return;
    }
    const int level = _levelsService->VisibleCurrentLevel();
    // The flag is needed because _shownLevel starts at 0, which alone would look like a level
    // already written.
    if (_shown && level == _shownLevel) {
        return;
    }
    _buffer.clear();
    fmt::format_to(std::back_inserter(_buffer), "{0} {1}", _prefix, level);
    text->SetText(_buffer);
    _shownLevel = level;
    _shown = true;
}

} // namespace Quorvane
