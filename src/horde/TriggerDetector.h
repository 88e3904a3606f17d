#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace Quorvane {

// Turns the trigger entries of its object's collider into an event.
class TriggerDetector final : public Platform::Behaviour {
public:
    Platform::Event<Platform::Collider&> Triggerred;

protected:
    void OnTriggerEnter(Platform::Collider& other) override;
};

} // namespace Quorvane
