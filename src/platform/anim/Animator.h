#pragma once

#include "platform/anim/AnimatorParameter.h"
#include "platform/anim/AnimatorState.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/anim/AnimatorTransition.h"
#include "platform/core/Behaviour.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// An animation state machine: parameters, one layer of states with their behaviours, transitions
// between states and from any state. The whole description is designer data (Fields), so a scene
// file carries it inline in the component.
//
// Each Update, while enabled: the first Update after enabling enters the default state; later ones
// advance the current state's normalized time by the frame's step × speed × multiplier ÷ length.
// Then the transitions from any state and then those of the current state are tried in order, and
// the first that holds is taken (at most one per Update): the old state's behaviours hear
// OnStateExit, the new state starts at normalized time 0 and its behaviours hear OnStateEnter.
// Triggers a transition tests are reset when it is taken. Transitions are instant.
//
// On game time (the default) the machine stands still while the time scale is 0; with
// `_unscaledTime` it runs on the unscaled frame time (menus shown during pause). Disabling keeps the
// parameters; enabling again restarts from the default state. Unknown parameter names log one
// warning per name and are otherwise ignored.
class Animator final : public Behaviour {
public:
    Animator();
    ~Animator() override;

    void Fields(FieldVisitor& v) override;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    // Also reads whether a trigger is set.
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // The current state; none (empty name, normalized time 0) before the first Update after enabling.
    bool HasCurrentState() const;
    std::string_view CurrentStateName() const;
    float NormalizedTime() const;
    bool IsInState(std::string_view name) const;
    AnimatorStateInfo GetCurrentStateInfo() const;

    bool UnscaledTime() const { return _unscaledTime; }
    void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }

    // Building the description in code. A change takes effect at the next call on the Animator,
    // which restarts the machine with the parameters at their defaults. References stay valid only
    // until the next Add of the same kind.
    AnimatorParameter& AddParameter(std::string name, AnimatorParameterType type);
    AnimatorState& AddState(std::string name, float length = 1.0f, float speed = 1.0f);
    AnimatorTransition& AddAnyStateTransition(std::string to);
    // Empty: the first state.
    void SetDefaultState(std::string name);
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& AnyStateTransitions() const { return _anyStateTransitions; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Value {
        float number = 0.0f;
        int integer = 0;
        bool flag = false;
    };

    void Invalidate() { _built = false; }
    void EnsureBuilt() const;
    void Build();
    void ResolveTransition(AnimatorTransition& transition, std::string_view from);
    int FindStateIndex(std::string_view name) const;
    int FindParameterIndex(std::string_view name) const;
    // The parameter's index when it exists and has one of the accepted types; otherwise warns once.
    int Lookup(std::string_view name, AnimatorParameterType wanted, bool acceptTrigger) const;
    void WarnOnce(std::string_view name, const std::string& message) const;
    std::string Describe() const;

    void Advance(float deltaTime);
    const AnimatorTransition* FindTransition() const;
    bool Holds(const AnimatorTransition& transition) const;
    bool Holds(const AnimatorCondition& condition) const;
    // False when a behaviour disabled or destroyed this Animator, or restarted it.
    bool CallBehaviours(int stateIndex, bool entering);
    bool Enter(int stateIndex);
    float SpeedMultiplier(const AnimatorState& state) const;

    // Designer data.
    bool _unscaledTime = false;
    std::string _defaultState;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _anyStateTransitions;

    // Run time.
    bool _built = false;
    std::vector<Value> _values;
    int _defaultIndex = 0;
    int _current = -1;
    double _normalizedTime = 0.0;
    std::uint32_t _epoch = 0; // changes when the machine is restarted or switched off
    mutable std::vector<std::string> _warned;
};

} // namespace Platform
