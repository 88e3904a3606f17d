#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Platform {
class Animator;
}

namespace Quorvane {

class GameViewModel;

namespace Services {
class PauseService;
}

// Shows itself while the game is paused ("Show") and hides when it resumes ("Hide"), for the whole
// life of the main scene. On a keyboard, Escape or P pauses a run and resumes it again.
// Its buttons: resume, restart the level, or leave for the start screen.
class PauseScreenView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    void Resume();
    // The level being played, from its start.
    void Restart();
    // Back to the start screen.
    void Home();
    // What Escape and P do: pause when a pause is allowed, resume when paused.
    void TogglePause();

protected:
    void Start() override;
    void Update() override;

private:
    Platform::Ref<Platform::Animator> _animator;
    Services::PauseService* _pauseService = nullptr;
    GameViewModel* _gameViewModel = nullptr;
    Platform::Subscription _pausedSubscription;
};

} // namespace Quorvane
