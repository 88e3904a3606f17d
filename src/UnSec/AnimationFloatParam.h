#pragma once

#include "UnSec/SequenceAction.h"
#include "platform/anim/Animator.h"
#include "platform/core/Ref.h"

#include <string>

namespace Quorvane {

// Sets a float parameter of an animation state machine. Ends at once. The state machine must be
// set: a missing one is reported as an error.
class AnimationFloatParam final : public UnSec::SequenceAction {
public:
    static constexpr UnSec::SequenceActionInfoAttribute SequenceActionInfo{"Animation Float Param",
                                                                           "Animation Float Param"};

    void Fields(Platform::FieldVisitor& v) override;
    Platform::Routine Run() override;
    std::string ListDescription() const override;

private:
    Platform::Ref<Platform::Animator> _target;
    std::string _parameter;
    float _value = 0.0f;
};

} // namespace Quorvane
