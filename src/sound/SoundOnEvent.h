#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"
#include "sound/GameSoundEvent.h"

namespace Platform {
class AudioSource;
}

namespace Quorvane {

class GameViewModel;
namespace Services {
class PizzaService;
}

// Plays its source each time a game event happens: a won or lost run, a pizza added to the stack or
// knocked off it. (Pickups are copied into chunk templates and every baked level; listening to the
// pizza service here gives all of them their sound from one place.)
class SoundOnEvent final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override {
        v("_event", _event);
        v("_source", _source);
    }
    void Inject(Platform::Injector& in) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void Play();

    GameSoundEvent _event = GameSoundEvent::Win;
    Platform::Ref<Platform::AudioSource> _source;
    GameViewModel* _game = nullptr;
    Services::PizzaService* _pizzas = nullptr;
    Platform::Subscription _subscription;
};

} // namespace Quorvane
