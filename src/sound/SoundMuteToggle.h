#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Platform {
class Toggle;
}

namespace Quorvane {

namespace Services {
class SoundService;
}

// A toggle that is on while the sound is muted; it follows M presses too.
class SoundMuteToggle final : public Platform::Behaviour {
public:
    void Inject(Platform::Injector& in) override;

protected:
    void Awake() override;
    void Start() override;

private:
    Platform::Ref<Platform::Toggle> _toggle;
    Services::SoundService* _sound = nullptr;
    Platform::Subscription _clicked;
    Platform::Subscription _changed;
};

} // namespace Quorvane
