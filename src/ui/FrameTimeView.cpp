/*
 * Averages real frame times and shows them as one line of text: Update feeds each unscaled frame
 * into running sums, and once these cover the window, the text is written and the sums restart
 * from zero, so no frame counts in two windows.
 */
#include "ui/FrameTimeView.h"

#include "platform/core/FieldRules.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <fmt/format.h>
#include <string_view>

namespace Quorvane {

void FrameTimeView::Fields(Platform::FieldVisitor& v) {
    v("_text", _text);
    v("_window", _window, Platform::Positive{});
}

void FrameTimeView::OnEnable() {
    Restart();
}

void FrameTimeView::Restart() {
    _elapsed = 0.0f;
    _longest = 0.0f;
    _frames = 0;
}

// The real frame, not the scaled one: the readout means the same while paused or slowed down.
void FrameTimeView::Update() {
    AddFrame(Platform::Time::UnscaledDeltaTime());
}

void FrameTimeView::AddFrame(float seconds) {
    _elapsed += seconds;
    _longest = std::max(_longest, seconds);
    ++_frames;
    if (_elapsed < _window) {
        return;
    }
    // Thirty frames totalling 0.5 s give a mean of about 0.0167 s, shown as "16.7 ms" and "60
    // fps". A window above zero keeps the mean above zero, so 1 / mean is defined.
    const float mean = _elapsed / static_cast<float>(_frames);
    if (Platform::Text* text = _text.Get()) {
        char buffer[64];
        const auto written = fmt::format_to_n(buffer, sizeof buffer, "{:.1f} ms  max {:.1f} ms  {:.0f} fps",
                                              mean * 1000.0f, _longest * 1000.0f, 1.0f / mean);
        text->SetText(std::string_view(buffer, written.size));
    }
    Restart();
}

} // namespace Quorvane
