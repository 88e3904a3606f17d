#pragma once

#include "platform/core/Object.h"

#include <string>
#include <string_view>

namespace Platform {

class Animator;
class FieldVisitor;
struct AnimatorStateInfo;

// Logic a designer attaches to a state of an Animator: called when the state is entered and left.
// Each Animator owns its own instances (created from data through StateBehaviourRegistry), so a
// behaviour is an Object: it can key a tween or be held by a Ref, which reads null once its Animator
// is gone.
class StateMachineBehaviour : public Object {
public:
    ~StateMachineBehaviour() override;

    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state);
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state);
    // Designer data, declared once like a component's.
    virtual void Fields(FieldVisitor& visitor);

    // The registered type name (empty for a type that was never registered).
    const std::string& TypeName() const { return _typeName; }
    const std::string& Name() const override { return _typeName; }

private:
    friend class StateBehaviourRegistry;
    friend struct AnimatorState;
    std::string _typeName;
};

} // namespace Platform
