/*
 * Links a slider and one channel of the sound service both ways: drags go to the service's setter,
 * and its Changed event comes back through Show. Show sets the value without notifying, which
 * keeps the two from feeding each other.
 */
#include "sound/SoundVolumeSlider.h"

#include "platform/di/Injector.h"
#include "platform/ui/Slider.h"
#include "sound/SoundService.h"
#include "util/ComponentExtensions.h"

namespace Quorvane {

void SoundVolumeSlider::Inject(Platform::Injector& in) {
    in(_sound);
}

void SoundVolumeSlider::Awake() {
    ComponentExtensions::FindAndAssignComponent(*this, _slider);
}

void SoundVolumeSlider::Start() {
    if (!_slider || _sound == nullptr) {
        return;
    }
    // The range and the first value are set before subscribing, so neither is taken for a drag.
    _slider.Get()->SetRange(0.0f, 1.0f);
    Show();
    _dragged = _slider.Get()->OnValueChanged.Subscribe([this](float value) {
        if (_channel == SoundChannel::Music) {
            _sound->SetMusicVolume(value);
        } else {
            _sound->SetEffectsVolume(value);
        }
    });
    _changed = _sound->Changed.Subscribe([this] { Show(); });
}

void SoundVolumeSlider::Show() {
    if (Platform::Slider* slider = _slider.Get()) {
        slider->SetValueWithoutNotify(_channel == SoundChannel::Music ? _sound->MusicVolume()
                                                                      : _sound->EffectsVolume());
    }
}

} // namespace Quorvane
