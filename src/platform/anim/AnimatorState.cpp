/*
 * Builds a state in code and carries it through a FieldVisitor. Both ways end in the same lists:
 * transitions in order of adding, and behaviour entries that own their objects.
 */
#include "platform/anim/AnimatorState.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"

namespace Platform {

// The reference points into a vector, so the next AddTransition on this state may invalidate it.
AnimatorTransition& AnimatorState::AddTransition(std::string to) {
    AnimatorTransition& transition = transitions.emplace_back();
    transition.to = std::move(to);
    return transition;
}

StateMachineBehaviour* AnimatorState::AddBehaviour(std::string_view typeName) {
    std::unique_ptr<StateMachineBehaviour> behaviour = StateBehaviourRegistry::Create(typeName);
    // An unknown name adds no entry here, whereas loading keeps an entry with its name.
    if (behaviour == nullptr) {
        Log::ErrorFormat("state '{}': unknown state behaviour type '{}'", name, typeName);
        return nullptr;
    }
    StateMachineBehaviour* result = behaviour.get();
    AddBehaviour(std::move(behaviour), std::string(typeName));
    return result;
}

void AnimatorState::AddBehaviour(std::unique_ptr<StateMachineBehaviour> behaviour, std::string typeName) {
    if (behaviour != nullptr) {
        // Copied into the behaviour before the move below empties typeName; a null behaviour still
        // gets an entry with its type.
        behaviour->_typeName = typeName;
    }
    StateBehaviourEntry& entry = behaviours.emplace_back();
    entry.type = std::move(typeName);
    entry.behaviour = std::move(behaviour);
}

void AnimatorState::Fields(FieldVisitor& v) {
    v("name", name);
    v("length", length);
    v("speed", speed);
    v("speedParameter", speedParameter);
    // Visited by hand (as the visitor would an array of records) so that an error can name the state.
    const std::size_t count = v.BeginArray("behaviours", behaviours.size());
    if (count != behaviours.size()) {
        behaviours.resize(count);
    }
    // Built after the name has been visited, so that a message while loading carries the name just
    // read.
    const std::string owner = "state '" + name + "'";
    for (StateBehaviourEntry& entry : behaviours) {
        if (v.BeginRecord(nullptr)) {
            entry.Visit(v, owner);
            v.EndRecord();
        }
    }
    v.EndArray();
    v("transitions", transitions);
}

} // namespace Platform
