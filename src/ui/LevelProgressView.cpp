/*
 * Polls the level and stat services every frame and copies what they report to two number labels
 * and a slider. Each target is written only when its value changes, and one that is not set is
 * skipped. Nothing is shown until both services have been injected.
 */
#include "ui/LevelProgressView.h"

#include "core/LevelsService.h"
#include "core/StatService.h"
#include "platform/core/FieldVisitor.h"
#include "platform/di/Injector.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>
#include <string_view>

namespace Quorvane {

namespace {
void ShowNumber(Platform::Text* text, int number) {
    if (text == nullptr) {
        return;
    }
    // The longest int, "-2147483648", takes 11 characters, so the text always fits and result.size
    // is its true length.
    char buffer[16];
    const auto result = fmt::format_to_n(buffer, sizeof buffer, "{}", number);
    text->SetText(std::string_view(buffer, result.size));
}
} // namespace

void LevelProgressView::Fields(Platform::FieldVisitor& v) {
    v("_slider", _slider);
    v("_currentLevelText", _currentLevelText);
    v("_nextLevelText", _nextLevelText);
}

void LevelProgressView::Inject(Platform::Injector& in) {
    in(_levelsService, _statService);
}

void LevelProgressView::Update() {
    if (_levelsService == nullptr || _statService == nullptr) {
        return;
    }
    // The run's level: a win advances the saved one while the HUD still shows the level just won.
    const int level = _levelsService->VisiblePlayingLevel();
    // The flag forces the first write: a first level of 0 would otherwise match the initial
    // _shownLevel and leave the labels untouched. Level 7 shows 7 and 8.
    if (!_shown || level != _shownLevel) {
        ShowNumber(_currentLevelText.Get(), level);
        ShowNumber(_nextLevelText.Get(), level + 1);
        _shownLevel = level;
        _shown = true;
    }
    if (Platform::Slider* slider = _slider.Get()) {
        const float progress = _statService->LevelProgress();
        if (slider->Value() != progress) {
            slider->SetValue(progress);
        }
    }
}

} // namespace Quorvane
