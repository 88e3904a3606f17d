#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Platform {
class Animator;
}

namespace Quorvane {

namespace Services {
class PauseService;
}

// Shows itself while the game is paused ("Show") and hides when it resumes ("Hide"), for the whole
// life of the main scene.
class PauseScreenView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    // The resume button.
    void Resume();

protected:
    void Start() override;

private:
    Platform::Ref<Platform::Animator> _animator;
    Services::PauseService* _pauseService = nullptr;
    Platform::Subscription _pausedSubscription;
};

} // namespace Quorvane
