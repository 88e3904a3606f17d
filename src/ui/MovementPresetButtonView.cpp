/*
 * Binds a button to one movement preset: Setup stores the service and the preset, labels the
 * button and subscribes to its click, and Clicked then activates that preset.
 */
#include "ui/MovementPresetButtonView.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Quorvane {

void MovementPresetButtonView::Fields(Platform::FieldVisitor& v) {
    v("_button", _button);
    v("_text", _text);
}

void MovementPresetButtonView::Setup(Services::SettingsPresetService* presetService, const Preset& preset,
                                     std::function<void()> clicked) {
    _presetService = presetService;
    // Only the address is kept, so a temporary must not be passed.
    _preset = &preset;
    if (Platform::Button* button = _button.Get()) {
        // Two separate subscriptions: one applies the preset, the other runs the caller's
        // `clicked`. Without a button neither is made.
        _click = button->OnClick.Subscribe([this] { Clicked(); });
        _then = button->OnClick.Subscribe(std::move(clicked));
    }
    if (Platform::Text* text = _text.Get()) {
        text->SetText(preset.Name());
    }
}

void MovementPresetButtonView::Clicked() {
    if (_presetService != nullptr && _preset != nullptr) {
        _presetService->Activate(*_preset);
    }
}

} // namespace Quorvane
