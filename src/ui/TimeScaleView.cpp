/*
 * Links a slider and the global time scale both ways: slider changes go through SetScale, and each
 * frame the current scale is written back to the slider.
 */
#include "ui/TimeScaleView.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/ui/Slider.h"

namespace Quorvane {

void TimeScaleView::Fields(Platform::FieldVisitor& v) {
    v("_slider", _slider);
}

void TimeScaleView::SetScale(float value) {
    Platform::Time::SetTimeScale(value);
}

void TimeScaleView::Awake() {
    if (Platform::Slider* slider = _slider.Get()) {
        _changed = slider->OnValueChanged.Subscribe([this](float value) { SetScale(value); });
    }
}

void TimeScaleView::Update() {
    if (Platform::Slider* slider = _slider.Get()) {
        // Written without notifying, so that showing the scale does not call SetScale again.
        slider->SetValueWithoutNotify(Platform::Time::TimeScale());
    }
}

} // namespace Quorvane
