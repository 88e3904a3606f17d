#pragma once

#include "platform/anim/StateMachineBehaviour.h"

#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class FieldVisitor;

// One behaviour of a state, as data: its registered type name and then its own fields, all in one
// record: {"type": "MessageOnEnd", "_message": "Shown"}. Loading creates the behaviour from the
// type name before its fields are read; a name nobody registered is an error and leaves the entry
// without a behaviour (its name is kept, so saving writes it back).
struct StateBehaviourEntry {
    std::string type;
    std::unique_ptr<StateMachineBehaviour> behaviour;

    void Fields(FieldVisitor& v) { Visit(v, {}); }
    // `owner` names where the entry sits, for the error message ("state 'Show'").
    void Visit(FieldVisitor& v, std::string_view owner);
};

} // namespace Platform
