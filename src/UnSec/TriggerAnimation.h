#pragma once

#include "UnSec/SequenceAction.h"
#include "platform/anim/Animator.h"
#include "platform/core/Ref.h"

#include <string>

namespace UnSec {

// Sets a trigger of an animation state machine, then lets the sequence go on after an optional
// delay of game time (so the next step can follow the animation).
class TriggerAnimation final : public SequenceAction {
public:
    static constexpr SequenceActionInfoAttribute SequenceActionInfo{"Trigger Animation", "Trigger Animation"};

    void Fields(Platform::FieldVisitor& v) override;
    Platform::Routine Run() override;
    std::string ListDescription() const override;

private:
    Platform::Ref<Platform::Animator> _target;
    std::string _trigger;
    float _callbackDelay = 0.0f;
};

} // namespace UnSec
