#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/di/IFactory.h"

#include <vector>

namespace Platform {
class Animator;
}

namespace Quorvane {

namespace Commands {
class WinCommand;
}

namespace Services {
class TimerService;
class TruckService;
} // namespace Services

// The finish volume at the end of the road. When the current truck enters it, the truck brakes
// and is marked finished (the horde calms for good, the truck cannot explode any more), the level
// timer stops, and after _delay seconds of game time the level is won and the win effects show.
// Runs once per level, however often the truck re-enters.
class FinishController final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    bool TruckTriggered() const { return _truckTriggered; }
    float Delay() const { return _delay; }

protected:
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    Platform::Routine Finish();

    // Designer.
    float _delay = 3.0f;
    Platform::Ref<Platform::Animator> _activateAnimator;
    std::vector<Platform::Ref<Platform::GameObject>> _activateGos;

    bool _truckTriggered = false;

    // Injected; services outlive every level.
    Services::TruckService* _truck = nullptr;
    Platform::IFactory<Commands::WinCommand>* _winCommand = nullptr;
    Services::TimerService* _timerService = nullptr;
};

} // namespace Quorvane
