/*
 * Runs a state machine in which a state's normalized time grows each frame and the first
 * transition that holds leads to the next state. States, transitions and parameters are described
 * by name; Build resolves the names to indices and resets the parameter values, and it runs on
 * first use after the description has changed. Setters only store values, which the next Advance
 * tests, so an Advance takes at most one transition. State behaviours are called on leaving and
 * entering and may act on the Animator themselves, so _epoch tells the running step when to stop.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
// Normalized time is a sum of frame steps; this keeps "exit at 1" from missing by a rounding.
constexpr double ExitTimeEpsilon = 1e-5;

// Says which tests suit a parameter type; ResolveTransition rejects a transition with any other
// pairing. A trigger can only be tested for being set, and equality is left to integers.
bool Accepts(AnimatorParameterType type, AnimatorConditionMode mode) {
    switch (type) {
    case AnimatorParameterType::Trigger:
        return mode == AnimatorConditionMode::If;
    case AnimatorParameterType::Bool:
        return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
    case AnimatorParameterType::Float:
        return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
    case AnimatorParameterType::Int:
        return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less ||
               mode == AnimatorConditionMode::Equals || mode == AnimatorConditionMode::NotEqual;
    }
    return false;
}
} // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Fields(FieldVisitor& v) {
    v("_unscaledTime", _unscaledTime);
    v("_defaultState", _defaultState);
    v("_parameters", _parameters);
    v("_states", _states);
    v("_anyStateTransitions", _anyStateTransitions);
    // Loading replaces the names, so indices resolved from the old ones can't be kept.
    if (v.IsLoading()) {
        Invalidate();
    }
}

// --- description ----------------------------------------------------------------------------

AnimatorParameter& Animator::AddParameter(std::string name, AnimatorParameterType type) {
    // The caller fills in the defaults through the returned reference. Build copies them into the
    // live values, so a default changed after that has no effect until the next build.
    Invalidate();
    AnimatorParameter& parameter = _parameters.emplace_back();
    parameter.name = std::move(name);
    parameter.type = type;
    return parameter;
}

AnimatorState& Animator::AddState(std::string name, float length, float speed) {
    // Transitions and behaviours are added through the returned reference. Transitions need a
    // build before they can fire, because their target and parameter indices are resolved there.
    Invalidate();
    AnimatorState& state = _states.emplace_back();
    state.name = std::move(name);
    state.length = length;
    state.speed = speed;
    return state;
}

// These are tested before the current state's own transitions, so they win when both hold.
AnimatorTransition& Animator::AddAnyStateTransition(std::string to) {
    Invalidate();
    AnimatorTransition& transition = _anyStateTransitions.emplace_back();
    transition.to = std::move(to);
    return transition;
}

// The name is checked only in Build, which falls back to the first state if it is unknown.
void Animator::SetDefaultState(std::string name) {
    Invalidate();
    _defaultState = std::move(name);
}

std::string Animator::Describe() const {
    return "Animator on '" + GetGameObject().Name() + "'";
}

// Returns the first match or -1, so a duplicate name further on can't be reached. Build uses this
// to detect duplicates.
int Animator::FindStateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Animator::FindParameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Animator::EnsureBuilt() const {
    if (!_built) {
        // The built tables are a cache of the description; building does not change what the
        // Animator describes, so const callers may trigger it.
        const_cast<Animator*>(this)->Build();
    }
}

// A rebuild restarts the machine: parameter values return to their defaults, pending triggers are
// lost and the next Advance enters the default state. The new epoch stops a behaviour sequence
// that may be running meanwhile.
void Animator::Build() {
    _built = true;
    _current = -1;
    _normalizedTime = 0.0;
    ++_epoch;

    _values.assign(_parameters.size(), Value{});
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        const AnimatorParameter& parameter = _parameters[i];
        Value& value = _values[i];
        value.number = parameter.defaultFloat;
        value.integer = parameter.defaultInt;
        // A trigger starts cleared even if its description has defaultBool set.
        value.flag = parameter.type == AnimatorParameterType::Bool && parameter.defaultBool;
        // The search returns the first entry of that name: for names A, B, A the entry at 2 finds
        // 0, and the mismatch marks it as a duplicate.
        if (FindParameterIndex(parameter.name) != static_cast<int>(i)) {
            Log::ErrorFormat("{}: parameter '{}' is declared twice; the first one is used", Describe(),
                             parameter.name);
        }
    }

    for (std::size_t i = 0; i < _states.size(); ++i) {
        AnimatorState& state = _states[i];
        if (FindStateIndex(state.name) != static_cast<int>(i)) {
            Log::ErrorFormat("{}: state '{}' is declared twice; transitions lead to the first one",
                             Describe(), state.name);
        }
        // Cleared first, because an index from an earlier build may point to another parameter
        // now.
        state.speedParameterIndex = -1;
        if (!state.speedParameter.empty()) {
            const int index = FindParameterIndex(state.speedParameter);
            if (index < 0 ||
                _parameters[static_cast<std::size_t>(index)].type != AnimatorParameterType::Float) {
                Log::ErrorFormat("{}: state '{}' has speed parameter '{}', which is not a float parameter; "
                                 "its speed is not multiplied",
                                 Describe(), state.name, state.speedParameter);
            } else {
                state.speedParameterIndex = index;
            }
        }
        for (AnimatorTransition& transition : state.transitions) {
            ResolveTransition(transition, "state '" + state.name + "'");
        }
    }
    for (AnimatorTransition& transition : _anyStateTransitions) {
        ResolveTransition(transition, "any state");
    }

    // Index 0 is also set when there are no states; Advance returns before using it in that case.
    _defaultIndex = 0;
    if (!_defaultState.empty()) {
        const int index = FindStateIndex(_defaultState);
        if (index >= 0) {
            _defaultIndex = index;
        } else if (!_states.empty()) {
            Log::ErrorFormat("{}: default state '{}' does not exist; starting in '{}'", Describe(),
                             _defaultState, _states.front().name);
        }
    }
}

// Leaves targetIndex at -1 unless every check passes, and Holds treats -1 as never holding. The
// target is therefore stored last, so a transition with only some conditions resolved is not
// evaluated.
void Animator::ResolveTransition(AnimatorTransition& transition, std::string_view from) {
    transition.targetIndex = -1;
    const int target = FindStateIndex(transition.to);
    if (target < 0) {
        Log::ErrorFormat("{}: the transition from {} leads to unknown state '{}' and is ignored", Describe(),
                         from, transition.to);
        return;
    }
    // An empty condition list counts as satisfied, so without an exit time such a transition would
    // fire on each step.
    if (transition.conditions.empty() && !transition.hasExitTime) {
        Log::ErrorFormat(
            "{}: the transition from {} to '{}' has neither conditions nor an exit time and is ignored",
            Describe(), from, transition.to);
        return;
    }
    for (AnimatorCondition& condition : transition.conditions) {
        condition.parameterIndex = FindParameterIndex(condition.parameter);
        if (condition.parameterIndex < 0) {
            Log::ErrorFormat("{}: the transition from {} to '{}' tests unknown parameter '{}' and is ignored",
                             Describe(), from, transition.to, condition.parameter);
            return;
        }
        const AnimatorParameterType type =
            _parameters[static_cast<std::size_t>(condition.parameterIndex)].type;
        if (!Accepts(type, condition.mode)) {
            Log::ErrorFormat(
                "{}: the transition from {} to '{}' tests {} parameter '{}' with '{}', which does not "
                "apply; the transition is ignored",
                Describe(), from, transition.to, EnumName(type), condition.parameter,
                EnumName(condition.mode));
            return;
        }
    }
    transition.targetIndex = target;
}

// --- parameters -----------------------------------------------------------------------------

void Animator::WarnOnce(std::string_view name, const std::string& message) const {
    // Keyed by the parameter name alone, so a name is reported once even if it later fails for a
    // different reason. Setters may be called each frame and would otherwise flood the log.
    if (std::find(_warned.begin(), _warned.end(), name) != _warned.end()) {
        return;
    }
    _warned.emplace_back(name);
    Log::Warning(message, this);
}

// Builds first, so the returned index is valid in both _parameters and _values. A missing name or
// wrong type gives -1, which setters ignore and getters turn into false or 0.
int Animator::Lookup(std::string_view name, AnimatorParameterType wanted, bool acceptTrigger) const {
    EnsureBuilt();
    const int index = FindParameterIndex(name);
    if (index < 0) {
        WarnOnce(name, Describe() + " has no parameter '" + std::string(name) + "'");
        return -1;
    }
    const AnimatorParameterType type = _parameters[static_cast<std::size_t>(index)].type;
    if (type != wanted && !(acceptTrigger && type == AnimatorParameterType::Trigger)) {
        WarnOnce(name, Describe() + ": parameter '" + std::string(name) + "' is a " +
                           std::string(EnumName(type)) + ", not a " + std::string(EnumName(wanted)));
        return -1;
    }
    return index;
}

// The flag stays set until a transition testing it is taken, ResetTrigger clears it or a rebuild
// resets it. Setting it twice before then counts as once.
void Animator::SetTrigger(std::string_view name) {
    if (const int i = Lookup(name, AnimatorParameterType::Trigger, false); i >= 0) {
        _values[static_cast<std::size_t>(i)].flag = true;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Lookup(name, AnimatorParameterType::Trigger, false); i >= 0) {
        _values[static_cast<std::size_t>(i)].flag = false;
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Lookup(name, AnimatorParameterType::Bool, false); i >= 0) {
        _values[static_cast<std::size_t>(i)].flag = value;
    }
}

bool Animator::GetBool(std::string_view name) const {
    // Triggers are accepted here too, so a caller can see whether one is still pending.
    const int i = Lookup(name, AnimatorParameterType::Bool, true);
    return i >= 0 && _values[static_cast<std::size_t>(i)].flag;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = Lookup(name, AnimatorParameterType::Float, false); i >= 0) {
        _values[static_cast<std::size_t>(i)].number = value;
    }
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Lookup(name, AnimatorParameterType::Float, false);
    return i >= 0 ? _values[static_cast<std::size_t>(i)].number : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = Lookup(name, AnimatorParameterType::Int, false); i >= 0) {
        _values[static_cast<std::size_t>(i)].integer = value;
    }
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Lookup(name, AnimatorParameterType::Int, false);
    return i >= 0 ? _values[static_cast<std::size_t>(i)].integer : 0;
}

// Searches the description directly, so asking neither builds nor logs a warning.
bool Animator::HasParameter(std::string_view name) const {
    return FindParameterIndex(name) >= 0;
}

// --- queries --------------------------------------------------------------------------------

bool Animator::HasCurrentState() const {
    // Must come before the test, since a build resets _current to -1. It is also -1 between being
    // enabled and the next Advance.
    EnsureBuilt();
    return _current >= 0;
}

// The view refers to the name stored in the state, so it must not outlive that state or a change
// of its name.
std::string_view Animator::CurrentStateName() const {
    return HasCurrentState() ? std::string_view(_states[static_cast<std::size_t>(_current)].name)
                             : std::string_view();
}

// The value is not wrapped at 1: 2.5 means two full lengths and half of a third.
float Animator::NormalizedTime() const {
    return HasCurrentState() ? static_cast<float>(_normalizedTime) : 0.0f;
}

bool Animator::IsInState(std::string_view name) const {
    return HasCurrentState() && CurrentStateName() == name;
}

// Read from the live value each time, so a SetFloat on the speed parameter takes effect at the
// next Advance.
float Animator::SpeedMultiplier(const AnimatorState& state) const {
    return state.speedParameterIndex >= 0
               ? _values[static_cast<std::size_t>(state.speedParameterIndex)].number
               : 1.0f;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    AnimatorStateInfo info;
    // Without a current state the caller gets a default-constructed info.
    if (!HasCurrentState()) {
        return info;
    }
    const AnimatorState& state = _states[static_cast<std::size_t>(_current)];
    info.name = state.name;
    info.length = state.length;
    info.speed = state.speed;
    info.speedMultiplier = SpeedMultiplier(state);
    info.normalizedTime = static_cast<float>(_normalizedTime);
    return info;
}

// --- the machine ----------------------------------------------------------------------------

void Animator::Awake() {
    EnsureBuilt();
}

// Drops the current state without calling its exit behaviours; the default state is entered at the
// next Advance. Parameter values are kept, so a trigger set while disabled can still fire.
void Animator::OnEnable() {
    _current = -1;
    _normalizedTime = 0.0;
    ++_epoch;
}

// Stops a behaviour sequence when one of its behaviours disables the Animator. The current state
// stays readable until it is enabled again.
void Animator::OnDisable() {
    ++_epoch;
}

void Animator::Update() {
    if (_unscaledTime) {
        Advance(Time::UnscaledDeltaTime());
    } else if (Time::TimeScale() != 0.0f) {
        Advance(Time::DeltaTime());
    }
}

void Animator::Advance(float deltaTime) {
    EnsureBuilt();
    if (_states.empty()) {
        return;
    }
    // The first step enters the default state at its starting time, without adding deltaTime, and
    // goes on to test transitions. A trigger set beforehand can thus lead out of the default state
    // at once.
    if (_current < 0) {
        if (!Enter(_defaultIndex)) {
            return;
        }
    } else {
        const AnimatorState& state = _states[static_cast<std::size_t>(_current)];
        if (state.length > 0.0f) {
            // Adds the share of the state's length that has passed: 0.5 s at speed 1 and
            // multiplier 1 in a state 2 s long adds 0.25.
            _normalizedTime += static_cast<double>(deltaTime) * static_cast<double>(state.speed) *
                               static_cast<double>(SpeedMultiplier(state)) /
                               static_cast<double>(state.length);
        }
    }

    const AnimatorTransition* transition = FindTransition();
    if (transition == nullptr) {
        return;
    }
    // Triggers are consumed before the behaviours run, so one that a behaviour sets again survives
    // for the next step. Triggers tested only by transitions that were not taken stay set.
    for (const AnimatorCondition& condition : transition->conditions) {
        const auto index = static_cast<std::size_t>(condition.parameterIndex);
        if (_parameters[index].type == AnimatorParameterType::Trigger) {
            _values[index].flag = false;
        }
    }
    // Copied because a behaviour may change the transition lists, after which the pointer could no
    // longer be used.
    const int target = transition->targetIndex;
    // Entering is skipped if an exit behaviour disabled, rebuilt or destroyed this Animator, as
    // the target index may then be stale.
    if (CallBehaviours(_current, false)) {
        Enter(target);
    }
}

// The first match in declaration order wins, so the order of transitions is their priority. Needs
// a current state, which Advance ensures before calling.
const AnimatorTransition* Animator::FindTransition() const {
    for (const AnimatorTransition& transition : _anyStateTransitions) {
        // Without this, an any-state transition on a bool that stays true would re-enter its own
        // target at each step.
        if (transition.targetIndex == _current && !transition.canTransitionToSelf) {
            continue;
        }
        if (Holds(transition)) {
            return &transition;
        }
    }
    for (const AnimatorTransition& transition : _states[static_cast<std::size_t>(_current)].transitions) {
        if (Holds(transition)) {
            return &transition;
        }
    }
    return nullptr;
}

bool Animator::Holds(const AnimatorTransition& transition) const {
    if (transition.targetIndex < 0) {
        return false;
    }
    // Since time is not wrapped, an exit time stays satisfied once reached. With an exit time of
    // 1, a sum of 0.999995 already passes, because the tolerance lifts it to 1.000005.
    if (transition.hasExitTime &&
        _normalizedTime + ExitTimeEpsilon < static_cast<double>(transition.exitTime)) {
        return false;
    }
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [this](const AnimatorCondition& condition) { return Holds(condition); });
}

bool Animator::Holds(const AnimatorCondition& condition) const {
    const Value& value = _values[static_cast<std::size_t>(condition.parameterIndex)];
    const bool isInt =
        _parameters[static_cast<std::size_t>(condition.parameterIndex)].type == AnimatorParameterType::Int;
    // Thresholds are floats, so integers are converted; beyond 2^24 neighbouring integers can
    // compare as equal.
    const float number = isInt ? static_cast<float>(value.integer) : value.number;
    switch (condition.mode) {
    case AnimatorConditionMode::If:
        return value.flag;
    case AnimatorConditionMode::IfNot:
        return !value.flag;
    case AnimatorConditionMode::Greater:
        return number > condition.threshold;
    case AnimatorConditionMode::Less:
        return number < condition.threshold;
    case AnimatorConditionMode::Equals:
        return number == condition.threshold;
    case AnimatorConditionMode::NotEqual:
        return number != condition.threshold;
    }
    return false;
}

bool Animator::Enter(int stateIndex) {
    _current = stateIndex;
    // A state without length starts as finished, so an exit time of 1 holds at once; Advance adds
    // no time to it.
    _normalizedTime = _states[static_cast<std::size_t>(stateIndex)].length > 0.0f ? 0.0 : 1.0;
    return CallBehaviours(stateIndex, true);
}

// Returns true only if the sequence ran to its end with the machine unchanged. A false result
// means that indices held by the caller may no longer be valid.
bool Animator::CallBehaviours(int stateIndex, bool entering) {
    const Ref<Animator> self(this);
    const std::uint32_t epoch = _epoch;
    const auto index = static_cast<std::size_t>(stateIndex);
    // Indices, not iterators: a behaviour may act on this Animator while it is being called.
    for (std::size_t i = 0; i < _states[index].behaviours.size(); ++i) {
        StateMachineBehaviour* behaviour = _states[index].behaviours[i].behaviour.get();
        if (behaviour == nullptr) {
            continue;
        }
        // The state is still current while it is being left, so the info describes it either way.
        const AnimatorStateInfo info = GetCurrentStateInfo();
        if (entering) {
            behaviour->OnStateEnter(*this, info);
        } else {
            behaviour->OnStateExit(*this, info);
        }
        // The self check comes first, because the other tests read members that are gone if a
        // behaviour destroyed the Animator. The epoch catches enabling, disabling and rebuilding;
        // _built catches a changed description that has not been rebuilt yet.
        if (!self || _epoch != epoch || !_built || index >= _states.size()) {
            return false;
        }
    }
    return true;
}

} // namespace Platform
