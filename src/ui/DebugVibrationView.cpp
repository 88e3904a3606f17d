/*
 * Links one haptic source to a play button and to sliders and a dropdown shared with other
 * entries. Setup makes the connections and pushes the controls' present values through the same
 * handlers that later changes use. Each handler looks the source up again and does nothing without
 * one, so a missing source costs only the vibration.
 */
#include "ui/DebugVibrationView.h"

#include "core/UserDataService.h"
#include "platform/core/FieldVisitor.h"
#include "platform/sdk/HapticSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <utility>

namespace Quorvane {

void DebugVibrationView::Fields(Platform::FieldVisitor& v) {
    v("_hapticSource", _hapticSource);
    v("_button", _button);
    v("_text", _text);
}

void DebugVibrationView::Setup(Platform::Slider* levelSlider, Platform::Slider* freqShiftSlider,
                               Platform::HapticClip clip, Platform::Dropdown* fallbackDropdown,
                               Services::UserDataService* userDataService) {
    _userDataService = userDataService;
    if (Platform::Button* button = _button.Get()) {
        _click = button->OnClick.Subscribe([this] { Clicked(); });
    }
    if (levelSlider != nullptr) {
        _level = levelSlider->OnValueChanged.Subscribe([this](float value) { LevelChanged(value); });
        // A subscription reports later changes only; without this call the source would keep its
        // own level until the slider moves.
        LevelChanged(levelSlider->Value());
    }
    if (freqShiftSlider != nullptr) {
        _freqShift =
            freqShiftSlider->OnValueChanged.Subscribe([this](float value) { FreqShiftChanged(value); });
        FreqShiftChanged(freqShiftSlider->Value());
    }
    if (Platform::Text* text = _text.Get()) {
        // The name has to be read before the clip is moved into the source below, as a moved-from
        // clip can't be relied on to keep it.
        text->SetText(clip.Name());
    }
    if (Platform::HapticSource* source = _hapticSource.Get()) {
        source->SetClip(std::move(clip));
    }
    if (fallbackDropdown != nullptr) {
        _fallback =
            fallbackDropdown->OnValueChanged.Subscribe([this](int index) { FallbackPresetChanged(index); });
        FallbackPresetChanged(fallbackDropdown->Value());
    }
}

void DebugVibrationView::Clicked() {
    // Checked at each click rather than in Setup, so a changed haptics setting counts from the
    // next click. A missing service counts as haptics off.
    if (_userDataService == nullptr || !_userDataService->HapticEnabled()) {
        return;
    }
    if (Platform::HapticSource* source = _hapticSource.Get()) {
        source->Play();
    }
}

void DebugVibrationView::LevelChanged(float value) {
    if (Platform::HapticSource* source = _hapticSource.Get()) {
        source->SetLevel(value);
    }
}

void DebugVibrationView::FreqShiftChanged(float value) {
    if (Platform::HapticSource* source = _hapticSource.Get()) {
        source->SetFrequencyShift(value);
    }
}

void DebugVibrationView::FallbackPresetChanged(int index) {
    if (Platform::HapticSource* source = _hapticSource.Get()) {
        source->SetFallbackPreset(index);
    }
}

} // namespace Quorvane
