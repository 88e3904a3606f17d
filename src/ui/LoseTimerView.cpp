/*
 * Shows the time left from the timer service and triggers an animation as the last seconds pass.
 * Update reads the timer every frame but rewrites the label only when the whole second changes,
 * and compares that second with the previous frame's to find the moment to tick. Clear resets both
 * memories at Start and at each level start, so one level's last second cannot affect the next.
 */
#include "ui/LoseTimerView.h"

#include "core/GameViewModel.h"
#include "platform/anim/Animator.h"
#include "platform/core/FieldVisitor.h"
#include "platform/di/Injector.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <fmt/format.h>

namespace Quorvane {

namespace {
using Duration = Services::TimerService::Duration;
constexpr std::int64_t TicksPerSecond = 10'000'000;
} // namespace

void LoseTimerView::Fields(Platform::FieldVisitor& v) {
    v("_timerText", _timerText);
    v("_warningLeftTime", _warningLeftTime);
    v("_animator", _animator);
}

void LoseTimerView::Inject(Platform::Injector& in) {
    in(_timerService, _gameViewModel);
    if (_gameViewModel != nullptr) {
        _levelStart = _gameViewModel->LevelStart.Subscribe([this](const std::function<void()>&) { Clear(); });
    }
}

std::string_view LoseTimerView::Format(Duration timeLeft, char* buffer, std::size_t size) {
    std::int64_t ticks = timeLeft.count();
    // The sign goes before the division: -5 s reads "0:05". For 65 s, 650,000,000 ticks give 65
    // whole seconds, hence "1:05"; 3,600 s gives "0:00".
    ticks = ticks < 0 ? -ticks : ticks;
    const std::int64_t wholeSeconds = ticks / TicksPerSecond;
    const auto result =
        fmt::format_to_n(buffer, size, "{}:{:02}", (wholeSeconds / 60) % 60, wholeSeconds % 60);
    // format_to_n returns the length of the full text, even when it cut the output, so the view is
    // limited to the buffer.
    return std::string_view(buffer, result.size < size ? result.size : size);
}

void LoseTimerView::Start() {
    Clear();
}

void LoseTimerView::Clear() {
    if (Platform::Text* text = _timerText.Get()) {
        text->SetText("");
    }
    _previewSecond = -1;
    _shown = false;
}

void LoseTimerView::Update() {
    if (_timerService == nullptr || !_timerService->Active()) {
        return;
    }
    const Duration timeLeft = _timerService->TimeLeft();
    const std::int64_t ticks = timeLeft.count();
    // Truncated toward zero, as the label counts.
    const long long wholeSeconds = ticks / TicksPerSecond;
    if (Platform::Text* text = _timerText.Get();
        text != nullptr && (!_shown || wholeSeconds != _shownSeconds)) {
        char buffer[32];
        text->SetText(Format(timeLeft, buffer, sizeof buffer));
        _shownSeconds = wholeSeconds;
        _shown = true;
    }
    const double totalSeconds = static_cast<double>(ticks) / static_cast<double>(TicksPerSecond);
    const int s = static_cast<int>(wholeSeconds);
    // Going from 4.01 s to 3.99 s takes the whole second from 4 to 3, a step of exactly 1, so it
    // ticks. A frame that jumps two seconds does not, nor does the first frame after Clear while
    // time remains, as -1 minus a second of 0 or more is never 1.
    if (totalSeconds <= static_cast<double>(_warningLeftTime) && _previewSecond - s == 1) {
        if (Platform::Animator* animator = _animator.Get()) {
            animator->SetTrigger("Tick");
        }
    }
    _previewSecond = s;
}

} // namespace Quorvane
