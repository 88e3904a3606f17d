#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "ui/SettingsPresetService.h"

#include <functional>

namespace Platform {
class Button;
class Text;
} // namespace Platform

namespace Quorvane {

// A debug screen button that applies one movement preset; labelled with the preset's name.
class MovementPresetButtonView final : public Platform::Behaviour {
public:
    using Preset = Services::SettingsPresetService::Settings::MovementPreset;

    void Fields(Platform::FieldVisitor& v) override;

    // The preset lives in the settings record, which outlives every scene object.
    void Setup(Services::SettingsPresetService* presetService, const Preset& preset,
               std::function<void()> clicked);
    void Clicked();

private:
    Platform::Ref<Platform::Button> _button;
    Platform::Ref<Platform::Text> _text;
    Services::SettingsPresetService* _presetService = nullptr;
    const Preset* _preset = nullptr;
    Platform::Subscription _click;
    Platform::Subscription _then;
};

} // namespace Quorvane
