#pragma once

#include "UnSec/SequenceActionInfoAttribute.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

#include <string>

namespace Platform {
class Object;
}

namespace UnSec {

// One step of a UniversalSequence. The sequence starts Run() on its own component and waits for
// the routine to end; actions are never run on their own. An action keeps its fields between
// runs and resets its own run-time state at the start of Run().
//
// The routine may outlive its action (the sequence owns it): after a wait, touch the action only
// through a Ref to it.
class SequenceAction : public Platform::Behaviour {
public:
    ~SequenceAction() override;

    virtual Platform::Routine Run() = 0;
    // One line shown beside the action in the editor's list.
    virtual std::string ListDescription() const;

    // The object's name, or "null" when there is none.
    static std::string NameOf(const Platform::Object* object);
};

} // namespace UnSec
