/*
 * Reads the truck's velocity each frame and shows it as a rounded number and two bars, both filled
 * from the ratio of speed to Speed2. A missing truck reads as speed 0.
 */
#include "ui/TruckSpeedView.h"

#include "platform/core/FieldVisitor.h"
#include "platform/di/Injector.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <fmt/format.h>
#include <string_view>

namespace Quorvane {

void TruckSpeedView::Fields(Platform::FieldVisitor& v) {
    v("_image", _image);
    v("_image2", _image2);
    v("_text", _text);
}

void TruckSpeedView::Inject(Platform::Injector& in) {
    in(_truck, _settings);
}

void TruckSpeedView::Update() {
    const float speed = _truck != nullptr ? _truck->Velocity() : 0.0f;
    if (Platform::Text* text = _text.Get()) {
        // Halves go to the even neighbour (the default rounding mode).
        const long long shown = std::llrint(speed);
        // `_shown` covers the first frame: a speed of 0 equals the initial `_shownSpeed` and would
        // otherwise never be written.
        if (!_shown || shown != _shownSpeed) {
            char buffer[24];
            // The longest long long takes 20 characters, so the text always fits.
            const auto result = fmt::format_to_n(buffer, sizeof buffer, "{}", shown);
            text->SetText(std::string_view(buffer, result.size));
            _shownSpeed = shown;
            _shown = true;
        }
    }
    const float speed2 = _settings != nullptr ? _settings->Movement().Speed2() : 0.0f;
    // With Speed2 at 20, a speed of 25 gives 1.25: the first bar is full and the second shows
    // 0.25. A Speed2 of 0 leaves both empty instead of dividing by it.
    const float ratio = speed2 > 0.0f ? speed / speed2 : 0.0f;
    if (Platform::Image* image = _image.Get()) {
        image->SetFillAmount(std::min(ratio, 1.0f));
    }
    if (Platform::Image* image = _image2.Get()) {
        image->SetFillAmount(ratio > 1.0f ? ratio - 1.0f : 0.0f);
    }
}

} // namespace Quorvane
