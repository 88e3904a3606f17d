#pragma once

#include "platform/core/Behaviour.h"
#include "platform/di/IFactory.h"

namespace Quorvane {

namespace Commands {
class LoseCommand;
}

namespace Services {
class TimerService;
}

// A level's countdown: arms the shared timer with _time seconds on its first frame, counts it down
// in game time (a pause stops it) and loses the run with Slow when it runs out, once.
class TimerLoseController final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

protected:
    void Start() override;
    void Update() override;

private:
    // Designer: seconds.
    float _time = 35.0f;

    // Injected.
    Services::TimerService* _timerService = nullptr;
    Platform::IFactory<Commands::LoseCommand>* _loseCommand = nullptr;
};

} // namespace Quorvane
