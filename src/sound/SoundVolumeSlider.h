#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"
#include "sound/SoundChannel.h"

namespace Platform {
class Slider;
}

namespace Quorvane {

namespace Services {
class SoundService;
}

// A slider for the music or effects volume (0..1). It shows the kept volume when it wakes and
// follows changes made elsewhere.
class SoundVolumeSlider final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override { v("_channel", _channel); }
    void Inject(Platform::Injector& in) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void Show();

    SoundChannel _channel = SoundChannel::Music;
    Platform::Ref<Platform::Slider> _slider;
    Services::SoundService* _sound = nullptr;
    Platform::Subscription _dragged;
    Platform::Subscription _changed;
};

} // namespace Quorvane
