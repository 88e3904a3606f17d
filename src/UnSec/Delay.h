#pragma once

#include "UnSec/SequenceAction.h"

namespace UnSec {

// Waits a number of seconds of game time; none at all for 0 or less.
class Delay final : public SequenceAction {
public:
    static constexpr SequenceActionInfoAttribute SequenceActionInfo{"Delay", "Delay"};

    void Fields(Platform::FieldVisitor& v) override;
    Platform::Routine Run() override;
    std::string ListDescription() const override;

private:
    float _seconds = 0.0f;
};

} // namespace UnSec
