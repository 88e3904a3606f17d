#pragma once

#include "platform/anim/AnimatorTransition.h"
#include "platform/anim/StateBehaviourEntry.h"
#include "platform/anim/StateBehaviourRegistry.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Platform {

class FieldVisitor;

// A state of an Animator: how long it lasts and how fast it plays, the behaviours called when it is
// entered and left, and the transitions out of it (tried in order).
struct AnimatorState {
    std::string name;
    float length = 1.0f; // seconds at speed 1
    float speed = 1.0f;
    // A float parameter that multiplies the speed; empty for none.
    std::string speedParameter;
    std::vector<StateBehaviourEntry> behaviours;
    std::vector<AnimatorTransition> transitions;

    int speedParameterIndex = -1; // resolved when the Animator is built

    AnimatorTransition& AddTransition(std::string to);
    // Creates a behaviour of a registered type name; null (with an error) for an unknown name.
    StateMachineBehaviour* AddBehaviour(std::string_view typeName);
    // A behaviour built here; saved under T's registered name (nothing when T is not registered).
    template <class T, class... Args>
    T& AddBehaviour(Args&&... args) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>);
        auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *behaviour;
        AddBehaviour(std::move(behaviour), std::string(StateBehaviourRegistry::NameOf<T>()));
        return result;
    }
    void AddBehaviour(std::unique_ptr<StateMachineBehaviour> behaviour, std::string typeName);

    void Fields(FieldVisitor& v);
};

} // namespace Platform
