/*
 * Ties one audio source to one game event. Start picks the event by _event and keeps the
 * subscription, and each raise then ends in Play.
 */
#include "sound/SoundOnEvent.h"

#include "core/GameViewModel.h"
#include "finish/PizzaService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/di/Injector.h"
#include "util/ComponentExtensions.h"

namespace Quorvane {

void SoundOnEvent::Inject(Platform::Injector& in) {
    in(_game, _pizzas);
}

void SoundOnEvent::Awake() {
    ComponentExtensions::FindAndAssignComponent(*this, _source);
}

void SoundOnEvent::Start() {
    // Both services are required whatever _event says: a Win sound stays silent too when the pizza
    // service is absent.
    if (_game == nullptr || _pizzas == nullptr) {
        Platform::Log::ErrorFormat("SoundOnEvent on '{}' was not injected; it stays silent", Name());
        return;
    }
    switch (_event) {
    case GameSoundEvent::Win:
        _subscription = _game->Win.Subscribe([this] { Play(); });
        break;
    case GameSoundEvent::Lose:
        _subscription = _game->Lose.Subscribe([this] { Play(); });
        break;
    case GameSoundEvent::PizzaAdded:
        // The event's number is ignored, so one raise gives one Play.
        _subscription = _pizzas->PizzaAdded.Subscribe([this](int) { Play(); });
        break;
    case GameSoundEvent::PizzaRemoved:
        _subscription = _pizzas->PizzaRemoved.Subscribe([this](int) { Play(); });
        break;
    }
}

// Looks the source up at each event, so an absent one means silence.
void SoundOnEvent::Play() {
    if (Platform::AudioSource* source = _source.Get()) {
        source->Play();
    }
}

} // namespace Quorvane
