/*
 * Subscribes to a slider's change event and formats each reported value into a label, so 2.34
 * reads "2.3".
 */
#include "ui/SliderTextView.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>
#include <string_view>

namespace Quorvane {

void SliderTextView::Fields(Platform::FieldVisitor& v) {
    v("_slider", _slider);
    v("_text", _text);
}

// Only subscribes: the label keeps its own text until the slider first reports a change.
void SliderTextView::Awake() {
    if (Platform::Slider* slider = _slider.Get()) {
        _changed = slider->OnValueChanged.Subscribe([this](float value) { Show(value); });
    }
}

void SliderTextView::Show(float value) {
    if (Platform::Text* text = _text.Get()) {
        char buffer[32];
        const auto written = fmt::format_to_n(buffer, sizeof buffer, "{:.1f}", value);
        text->SetText(std::string_view(buffer, written.size));
    }
}

} // namespace Quorvane
