/*
 * Declares a sequence step that pairs an object with the active state Run() gives it.
 */
#pragma once

#include "UnSec/SequenceAction.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace UnSec {

// Switches a scene object on or off. Ends at once.
class EnableSceneObject final : public SequenceAction {
public:
    static constexpr SequenceActionInfoAttribute SequenceActionInfo{"Enable Scene Object",
                                                                    "Enable Scene Object"};

    void Fields(Platform::FieldVisitor& v) override;
    Platform::Routine Run() override;
    std::string ListDescription() const override;

private:
    // May stay unset: Run() then does nothing and the description shows "null".
    Platform::Ref<Platform::GameObject> _target;
    // Off by default, so an action left as created deactivates its target.
    bool _enable = false;
};

} // namespace UnSec
