#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/sdk/HapticClip.h"
#include "platform/sdk/HapticSource.h"

namespace Platform {
class Button;
class Dropdown;
class Slider;
class Text;
} // namespace Platform

namespace Quorvane {

namespace Services {
class UserDataService;
}

// One entry of the debug screen's haptic test bench: a button that plays its clip through its
// haptic source, with the level, frequency shift and fallback preset of the bench's shared controls.
class DebugVibrationView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    // Takes the controls' current values at once, then follows their changes.
    void Setup(Platform::Slider* levelSlider, Platform::Slider* freqShiftSlider, Platform::HapticClip clip,
               Platform::Dropdown* fallbackDropdown, Services::UserDataService* userDataService);

    // Plays the clip, only while the player has haptics on.
    void Clicked();
    void LevelChanged(float value);
    void FreqShiftChanged(float value);
    // The option's position is taken as the preset's value, also for the last options that name none.
    void FallbackPresetChanged(int index);

    Platform::HapticSource* Source() const { return _hapticSource.Get(); }

private:
    Platform::Ref<Platform::HapticSource> _hapticSource;
    Platform::Ref<Platform::Button> _button;
    Platform::Ref<Platform::Text> _text;
    Services::UserDataService* _userDataService = nullptr;
    Platform::Subscription _click;
    Platform::Subscription _level;
    Platform::Subscription _freqShift;
    Platform::Subscription _fallback;
};

} // namespace Quorvane
