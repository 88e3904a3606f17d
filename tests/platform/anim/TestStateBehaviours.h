/*
 * Provides state behaviours for Animator tests and registers them under the names used in test
 * data. One records the calls it receives in a list shared by the process; the others act on the
 * Animator or its object from inside a callback. Register them before loading data that names
 * them, and clear the list between tests.
 */
#pragma once

#include "platform/anim/Animator.h"
#include "platform/anim/StateBehaviourRegistry.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/anim/Tween.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"

#include <string>
#include <vector>

namespace AnimTesting {

// A copy of what one callback was given; enter is false for an exit.
struct StateCall {
    std::string label;
    bool enter = false;
    std::string state;
    float length = 0.0f;
    float speed = 0.0f;
    float multiplier = 0.0f;
    float normalizedTime = 0.0f;
};

// The static variable of an inline function is the same object in all source files, so the
// recorder and the tests see one list.
inline std::vector<StateCall>& Calls() {
    static std::vector<StateCall> calls;
    return calls;
}

// Writes every enter and exit, with what the Animator told it, into Calls().
class RecordState final : public Platform::StateMachineBehaviour {
public:
    void OnStateEnter(Platform::Animator&, const Platform::AnimatorStateInfo& state) override {
        Record(true, state);
    }
    void OnStateExit(Platform::Animator&, const Platform::AnimatorStateInfo& state) override {
        Record(false, state);
    }
    void Fields(Platform::FieldVisitor& v) override { v("_label", _label); }
    const std::string& Label() const { return _label; }

private:
    void Record(bool enter, const Platform::AnimatorStateInfo& state) {
        // The name is copied into a string, so the record does not depend on the state info after
        // the callback returns.
        Calls().push_back(StateCall{_label, enter, std::string(state.name), state.length, state.speed,
                                    state.speedMultiplier, state.normalizedTime});
    }
    // Stays empty unless set through Fields; recorders added in code are told apart by the state
    // name.
    std::string _label;
};

class SetBoolOnEnter final : public Platform::StateMachineBehaviour {
public:
    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo&) override {
        animator.SetBool(_parameter, _value);
    }
    void Fields(Platform::FieldVisitor& v) override {
        v("_parameter", _parameter);
        v("_value", _value);
    }

private:
    std::string _parameter;
    bool _value = false;
};

// Switches the object off while the Animator is still in the middle of leaving the state.
class DeactivateOnExit final : public Platform::StateMachineBehaviour {
public:
    void OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo&) override {
        animator.GetGameObject().SetActive(false);
    }
};

// Sets (or resets) a trigger after a delay, timed by a tween keyed by the behaviour itself.
class DelayedTrigger final : public Platform::StateMachineBehaviour {
public:
    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo&) override {
        Platform::Ref<Platform::Animator> target(animator);
        // The delay is read on entry, but the trigger name and the reset flag are read when the
        // tween completes. No update callback is passed, as the tween serves purely as a timer.
        Platform::Tween::Float(this, 0.0f, 1.0f, _delay, nullptr).OnComplete([this, target] {
            if (_reset) {
                target->ResetTrigger(_trigger);
            } else {
                target->SetTrigger(_trigger);
            }
        });
    }
    void Fields(Platform::FieldVisitor& v) override {
        v("_delay", _delay);
        v("_trigger", _trigger);
        v("_reset", _reset);
    }

private:
    float _delay = 0.0f;
    std::string _trigger;
    bool _reset = false;
};

// The names must match the "type" values in the data. Fixtures call this before each test, so the
// same names are registered repeatedly.
inline void RegisterTestBehaviours() {
    Platform::StateBehaviourRegistry::Register<RecordState>("RecordState");
    Platform::StateBehaviourRegistry::Register<SetBoolOnEnter>("SetBoolOnEnter");
    Platform::StateBehaviourRegistry::Register<DeactivateOnExit>("DeactivateOnExit");
    Platform::StateBehaviourRegistry::Register<DelayedTrigger>("DelayedTrigger");
}

} // namespace AnimTesting
