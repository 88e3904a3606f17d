#pragma once

#include "platform/core/Behaviour.h"

namespace Quorvane {

namespace Services {
class PauseService;
}

// The pause button: its click calls Pause.
class PauseController final : public Platform::Behaviour {
public:
    void Inject(Platform::Injector& in) override;

    void Pause();

private:
    Services::PauseService* _pauseService = nullptr;
};

} // namespace Quorvane
