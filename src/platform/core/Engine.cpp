/*
 * Runs the world: Step turns clock time into one frame of starts, fixed steps, updates, routine
 * resumes and destroys, in that fixed order. Activation, destruction and coroutine scheduling
 * share its lists of objects, behaviours and routines. Since hooks may re-enter almost any method
 * here, state flags are set before a hook is called, queued work is kept as handles that are
 * resolved again at use, and vacated behaviour and routine slots are only emptied until Compact
 * closes the gaps near the end of Step.
 */
#include "platform/core/Engine.h"

#include "platform/core/Check.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SessionState.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <stdexcept>

namespace Platform {

namespace {
// Points to the live engine without owning it: the constructor sets it and the destructor clears
// it once the last object is gone.
Engine* g_current = nullptr;
// Waits compare game time accumulated in double against float durations.
constexpr double TimeEpsilon = 1e-5;
} // namespace

namespace {
// Called from the initialiser of the first member, so a refused second engine throws before it has
// touched any shared state. Its destructor then never runs, and g_current still names the first
// engine. A null clock passes through unchanged and is replaced in the constructor body.
Clock* ClaimTheOneEngine(Clock* clock) {
    if (g_current != nullptr) {
        throw std::logic_error(
            "A second Platform::Engine was created while one is alive. Time, input, random numbers and "
            "render settings are process-wide, so only one engine may live at a time: destroy the first "
            "(its GameHost or TestWorld) before creating another");
    }
    return clock;
}
} // namespace

Engine::Engine(Clock* clock) : _clock(ClaimTheOneEngine(clock)) {
    if (_clock == nullptr) {
        _ownedClock = std::make_unique<SystemClock>();
        _clock = _ownedClock.get();
    }
    // Set before the first scene is created, so that anything below that asks for Current() finds
    // this engine.
    g_current = this;
    // A new game session: nothing of the last one (clock, input, seed, fog) carries over.
    SessionState::ResetAll();
    _startTime = _clock->Now();
    _lastNow = _startTime;
    _scenes.SetActiveScene(_scenes.CreateScene("Untitled"));
}

// Objects go while g_current is still set, so their OnDisable and OnDestroy hooks can still use
// Current(). The loop tests the store again each time because one call frees a whole tree and a
// hook may create new objects.
Engine::~Engine() {
    _scenes.Shutdown();
    while (!_objects.empty()) {
        DestroyImmediate(*_objects.back());
    }
    // Routine handles do not free their coroutine frames by themselves, so any frame left after
    // the objects are gone is destroyed here.
    for (RoutineEntry& entry : _routines) {
        if (entry.handle) {
            entry.handle.destroy();
        }
    }
    g_current = nullptr;
    // Code that runs between sessions (tests without an engine) sees start-up values too.
    SessionState::ResetAll();
}

Engine& Engine::Current() {
    if (g_current == nullptr) {
        throw std::logic_error("No engine is running: create a Platform::Engine first");
    }
    return *g_current;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

// Modules are not owned and are called in the order they were added. Adding one twice changes
// nothing, so it still gets one BeginFrame per frame.
void Engine::AddModule(EngineModule& module) {
    if (std::find(_modules.begin(), _modules.end(), &module) == _modules.end()) {
        _modules.push_back(&module);
    }
}

void Engine::RemoveModule(EngineModule& module) {
    std::erase(_modules, &module);
}

// --- the frame ------------------------------------------------------------------------------

void Engine::Step() {
    Time::State& time = Time::Current();
    const double now = _clock->Now();
    // A clock that is set back yields a zero delta, never a negative one.
    const double unscaled = std::max(0.0, now - _lastNow);
    _lastNow = now;

    // The cap limits game time only. With a maximumDeltaTime of 0.1 and a time scale of 0.5, a
    // stall of 2 s gives an unscaledDeltaTime of 2 but a deltaTime of 0.05, which also bounds how
    // many fixed steps the stall can cause.
    const double capped = std::min(unscaled, static_cast<double>(time.maximumDeltaTime));
    const double scaled = capped * static_cast<double>(time.timeScale);
    ++time.frameCount;
    time.unscaledDeltaTime = static_cast<float>(unscaled);
    time.deltaTime = static_cast<float>(scaled);
    time.time += scaled;
    time.realtime = now - _startTime;

    for (EngineModule* module : _modules) {
        module->BeginFrame();
    }
    _scenes.ProcessPending();
    FlushStarts();

    // The remainder carries over to the next frame: with a fixed step of 0.02, an accumulated 0.05
    // runs two steps and leaves 0.01. The 1e-9 keeps rounding in the repeated subtraction from
    // delaying a step that is due, and a fixed step of zero or less skips the loop instead of
    // spinning forever.
    _fixedAccumulator += scaled;
    const double fixed = time.fixedDeltaTime;
    while (fixed > 0.0 && _fixedAccumulator + 1e-9 >= fixed) {
        _fixedAccumulator -= fixed;
        RunFixedStep();
    }

    // Catches behaviours enabled by the fixed steps just run, physics callbacks included, so that
    // they start before this frame's Update.
    FlushStarts();
    ForEachStarted([](Behaviour& b) { b.Update(); });
    ResumeRoutines();
    ForEachStarted([](Behaviour& b) { b.LateUpdate(); });
    FlushDestroys();
    Compact();

    for (EngineModule* module : _modules) {
        module->EndFrame();
    }
}

void Engine::RunFixedStep() {
    Time::State& time = Time::Current();
    time.inFixedStep = true;
    time.fixedTime += time.fixedDeltaTime;
    FlushStarts();
    ForEachStarted([](Behaviour& b) { b.FixedUpdate(); });
    for (EngineModule* module : _modules) {
        module->FixedStep(time.fixedDeltaTime);
    }
    time.inFixedStep = false;
}

// Only started behaviours are called. One first enabled during an Update is appended to the list
// but not yet started, so its own first Update comes after the next FlushStarts, in the following
// frame.
template <class Call>
void Engine::ForEachStarted(Call&& call) {
    // Behaviours that leave during the walk are nulled in place, so indices stay valid; those
    // enabled during it are appended and called if they have started. The walk number keeps a
    // behaviour that is disabled and enabled again from being called twice.
    const std::uint64_t walk = ++_walkCount;
    for (std::size_t i = 0; i < _behaviours.size(); ++i) {
        Behaviour* behaviour = _behaviours[i];
        if (behaviour != nullptr && behaviour->_started && behaviour->_lastWalk != walk) {
            behaviour->_lastWalk = walk;
            call(*behaviour);
        }
    }
}

// Start may enable more behaviours, which join the end of the queue and start in this same pass.
// One that was disabled before its turn is dropped here; Register queues it again when it is next
// enabled, because _started is still false.
void Engine::FlushStarts() {
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        auto* behaviour = static_cast<Behaviour*>(Object::Resolve(_pendingStart[i]));
        if (behaviour == nullptr || behaviour->_started || !behaviour->_registered) {
            continue;
        }
        // Set before the call, so that a Start that disables and enables its own behaviour does
        // not queue a second Start.
        behaviour->_started = true;
        behaviour->Start();
    }
    _pendingStart.clear();
}

// An object queued twice, or already freed by DestroyImmediate, no longer resolves and is skipped.
// Destroys requested by hooks during the loop are appended and carried out in the same pass.
void Engine::FlushDestroys() {
    for (std::size_t i = 0; i < _destroyQueue.size(); ++i) {
        Object* object = Object::Resolve(_destroyQueue[i]);
        if (object == nullptr) {
            continue;
        }
        if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
            DestroyImmediate(*gameObject);
        } else if (auto* component = dynamic_cast<Component*>(object)) {
            DestroyImmediate(*component);
        }
    }
    _destroyQueue.clear();
}

// Slides the remaining behaviours down without changing their order and updates each stored index:
// in [A, null, B], B moves from slot 2 to slot 1. It must not run inside a walk over either list,
// since walks and Unregister rely on stable indices.
void Engine::Compact() {
    if (_behavioursDirty) {
        std::size_t out = 0;
        for (Behaviour* behaviour : _behaviours) {
            if (behaviour != nullptr) {
                behaviour->_updateIndex = out;
                _behaviours[out++] = behaviour;
            }
        }
        _behaviours.resize(out);
        _behavioursDirty = false;
    }
    if (_routinesDirty) {
        std::erase_if(_routines, [](const RoutineEntry& e) { return !e.handle; });
        _routinesDirty = false;
    }
}

void Engine::SendApplicationPause(bool paused) {
    // Every component of every object alive when it was sent hears it, active or not; objects made
    // by a handler do not.
    const SnapshotStack::Frame objects = _walks.Push(_objects, [](const auto& o) { return o->Handle(); });
    for (std::size_t i = 0; i < objects.Size(); ++i) {
        GameObject* object = objects.Resolve<GameObject>(i);
        if (object == nullptr) {
            continue;
        }
        const SnapshotStack::Frame components = SnapshotComponents(*object);
        for (std::size_t c = 0; c < components.Size(); ++c) {
            Component* component = components.Resolve<Component>(c);
            if (component != nullptr && component->_awake && !component->_destroying) {
                component->OnApplicationPause(paused);
            }
        }
    }
}

// Handles are stored rather than pointers, so an entry freed by a hook resolves to null instead of
// dangling.
SnapshotStack::Frame Engine::SnapshotComponents(const GameObject& object) {
    return _walks.Push(object._components, [](const auto& c) { return c->Handle(); });
}

SnapshotStack::Frame Engine::SnapshotChildren(const GameObject& object) {
    return _walks.Push(object._transform->_children,
                       [](const Transform* t) { return t->GetGameObject().Handle(); });
}

std::size_t Engine::ActiveBehaviourCount() const {
    return static_cast<std::size_t>(std::count_if(_behaviours.begin(), _behaviours.end(),
                                                  [](const Behaviour* b) { return b != nullptr; }));
}

// --- objects and activation -----------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, Scene* scene) {
    Scene* target = scene != nullptr ? scene : _scenes.GetActiveScene();
    if (target == nullptr) {
        target = &_scenes.CreateScene("Untitled");
        _scenes.SetActiveScene(*target);
    }
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), *target));
    // Remembers the object's slot, so that ReleaseObject can remove it without searching the
    // store.
    object->_storeIndex = _objects.size();
    GameObject& result = *object;
    _objects.push_back(std::move(object));
    return result;
}

// A count rather than a flag, so suspensions can nest: waking resumes only when the outermost
// guard is gone.
Engine::WakingSuspended::WakingSuspended() {
    ++Current()._wakingSuspended;
}
Engine::WakingSuspended::~WakingSuspended() {
    --Current()._wakingSuspended;
}

// Does nothing while any suspension is in force, so a loader has to let its own guard end before
// calling this.
void Engine::Wake(GameObject& root) {
    if (root.IsLiveInHierarchy() && !IsWakingSuspended()) {
        ActivateTree(root);
    }
}

void Engine::AwakeComponent(Component& component) {
    if (component._awake || component._destroying || !component._gameObject->IsInLoadedScene()) {
        return;
    }
    // Set before the hook, so that an Awake that activates its own object again does not get a
    // second Awake.
    component._awake = true;
    component.Awake();
}

// Both walks take their snapshots before the first hook and re-check every entry before its call:
// a hook may destroy, add, switch off or re-parent anything, this very object included. Waking and
// enabling are idempotent, so a child visited twice (switched on by a hook, then by the walk) is
// called once.
void Engine::ActivateTree(GameObject& object) {
    if (!object.IsInLoadedScene()) {
        return;
    }
    const ObjectHandle self = object.Handle();
    // The handle is tested first because the reference may already dangle; IsLiveInHierarchy is
    // reached only if the object still exists.
    const auto stillLive = [&] { return Object::Resolve(self) != nullptr && object.IsLiveInHierarchy(); };
    const SnapshotStack::Frame components = SnapshotComponents(object);
    const SnapshotStack::Frame children = SnapshotChildren(object);
    for (std::size_t i = 0; i < components.Size() && stillLive(); ++i) {
        Component* component = components.Resolve<Component>(i);
        if (component == nullptr || component->_destroying) {
            continue;
        }
        // Each component is woken and enabled before the next one wakes: with A and B the order is
        // A.Awake, A.OnEnable, B.Awake, B.OnEnable, and the children follow. On a later activation
        // Awake is skipped and only the enabling is repeated.
        AwakeComponent(*component);
        // Awake may have destroyed this component or switched its object off again.
        component = components.Resolve<Component>(i);
        if (component == nullptr || !stillLive()) {
            continue;
        }
        if (auto* behaviour = dynamic_cast<Behaviour*>(component); behaviour && behaviour->_enabled) {
            EnableBehaviour(*behaviour);
        }
    }
    // A child a hook moved elsewhere still wakes wherever it is live now: re-parenting between two
    // live parents wakes nothing by itself.
    for (std::size_t i = 0; i < children.Size(); ++i) {
        GameObject* child = children.Resolve<GameObject>(i);
        if (child != nullptr && child->IsLiveInHierarchy()) {
            ActivateTree(*child);
        }
    }
}

void Engine::DeactivateTree(GameObject& object) {
    const ObjectHandle self = object.Handle();
    // A hook may switch the object on again (SetActive(true) in OnDisable): then the rest stays on.
    const auto stillOff = [&] { return Object::Resolve(self) != nullptr && !object.IsLiveInHierarchy(); };
    const SnapshotStack::Frame components = SnapshotComponents(object);
    const SnapshotStack::Frame children = SnapshotChildren(object);
    for (std::size_t i = 0; i < components.Size() && stillOff(); ++i) {
        // A component freed meanwhile resolves to null, and dynamic_cast of null gives null, so it
        // needs no test of its own.
        if (auto* behaviour = dynamic_cast<Behaviour*>(components.Resolve<Component>(i))) {
            DisableBehaviour(*behaviour);
        }
    }
    // Wherever a child is now, it goes off if it is no longer live there.
    for (std::size_t i = 0; i < children.Size(); ++i) {
        GameObject* child = children.Resolve<GameObject>(i);
        // A child switched off by its own _activeSelf was already off before the parent changed,
        // so its tree is not walked again.
        if (child != nullptr && child->_activeSelf && !child->IsLiveInHierarchy()) {
            DeactivateTree(*child);
        }
    }
}

// OnEnable is never sent before Awake, nor twice in a row. Registering comes first, so that an
// OnEnable that disables its own behaviour finds it registered and gets a matching OnDisable.
void Engine::EnableBehaviour(Behaviour& behaviour) {
    if (behaviour._registered || behaviour._destroying || !behaviour._awake) {
        return;
    }
    Register(behaviour);
    behaviour.OnEnable();
}

void Engine::DisableBehaviour(Behaviour& behaviour) {
    if (!behaviour._registered) {
        return;
    }
    // Taken off the list before the hook, so that a nested disable from OnDisable returns at once.
    Unregister(behaviour);
    behaviour.OnDisable();
}

// Appending gives the update order, so a behaviour that is disabled and enabled again moves to the
// end. Start is queued only if it has never run.
void Engine::Register(Behaviour& behaviour) {
    behaviour._registered = true;
    behaviour._updateIndex = _behaviours.size();
    _behaviours.push_back(&behaviour);
    if (!behaviour._started) {
        _pendingStart.push_back(behaviour.Handle());
    }
}

void Engine::Unregister(Behaviour& behaviour) {
    if (!behaviour._registered) {
        return;
    }
    behaviour._registered = false;
    PLATFORM_CHECK(behaviour._updateIndex < _behaviours.size() &&
                       _behaviours[behaviour._updateIndex] == &behaviour,
                   "a behaviour's slot in the update list names another behaviour");
    // The slot is emptied rather than erased, because a walk may be in progress and the other
    // behaviours' stored indices must stay right.
    _behaviours[behaviour._updateIndex] = nullptr;
    _behavioursDirty = true;
}

// --- destruction ----------------------------------------------------------------------------

void Engine::Destroy(GameObject& object) {
    _destroyQueue.push_back(object.Handle());
}
void Engine::Destroy(Component& component) {
    _destroyQueue.push_back(component.Handle());
}

// Works in two passes: DeactivateTree sends OnDisable through the whole tree while every object in
// it still exists, then DestroyTree sends OnDestroy and frees the memory.
void Engine::DestroyImmediate(GameObject& object) {
    if (object._destroying) {
        return; // already on its way (a hook of its own asked again)
    }
    if (const GameObject* dying = DyingDescendant(object)) {
        // Freeing the tree now would free the object whose hook is running.
        Log::ErrorFormat(
            "DestroyImmediate('{}') was called while '{}' below it is being destroyed (from one of "
            "its hooks); use Destroy, which takes effect at the end of the frame. Destroying it "
            "then instead",
            object.Name(), dying->Name());
        // When this happens inside FlushDestroys, the queue loop reaches the new entry in the same
        // pass, after the running hook has returned.
        Destroy(object);
        return;
    }
    const ObjectHandle self = object.Handle();
    // From here the tree reads as not live: OnDisable hooks cannot enable or wake anything in it.
    // Every enabled behaviour below hears OnDisable, even in a tree that is already switched off
    // (a hook destroys a sibling during the walk that switches them off).
    object._destroying = true;
    DeactivateTree(object);
    // Holds because a nested DestroyImmediate on this object returns at the _destroying test, and
    // one on an ancestor is turned into a deferred Destroy by DyingDescendant.
    PLATFORM_CHECK(Object::Resolve(self) != nullptr,
                   "an object being destroyed was freed by its own OnDisable");
    DestroyTree(object);
}

// Searches depth first and strictly below the object, returning the first one already marked as
// being destroyed, or null.
const GameObject* Engine::DyingDescendant(const GameObject& object) {
    for (const Transform* child : object._transform->_children) {
        const GameObject& below = child->GetGameObject();
        if (below._destroying) {
            return &below;
        }
        if (const GameObject* found = DyingDescendant(below)) {
            return found;
        }
    }
    return nullptr;
}

// Marks all components before the first OnDestroy, so that no hook can enable a sibling or start a
// routine on it. The object's own OnDestroy hooks run before those of its children, but its memory
// is freed after theirs.
void Engine::DestroyTree(GameObject& object) {
    object._destroying = true;
    // No hook runs in this loop (coroutine frames may run destructors, which only add).
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        component._destroying = true;
        if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
            Unregister(*behaviour);
            StopAllRoutines(*behaviour);
        }
    }
    {
        const SnapshotStack::Frame components = SnapshotComponents(object);
        for (std::size_t i = 0; i < components.Size(); ++i) {
            if (Component* component = components.Resolve<Component>(i)) {
                CallOnDestroy(*component);
            }
        }
    }
    // Components added by an OnDestroy never woke; they go with the object.
    for (const std::unique_ptr<Component>& component : object._components) {
        component->_destroying = true;
    }
    // Children a hook moved away escape; children it added go too.
    Transform& transform = *object._transform;
    // Takes the last child each time and reads the list afresh. The loop ends because
    // ReleaseObject detaches each child from this parent.
    while (!transform._children.empty()) {
        GameObject& child = transform._children.back()->GetGameObject();
        PLATFORM_CHECK(!child._destroying, "a child being destroyed was left under a parent being destroyed");
        DestroyTree(child);
    }
    ReleaseObject(object);
}

// Fills the gap with the last object instead of shifting the store: with four objects, freeing
// slot 1 moves the object from slot 3 there and sets its _storeIndex to 1. Store order is
// therefore not creation order.
void Engine::ReleaseObject(GameObject& object) {
    object._transform->DetachFromParent();
    const std::size_t index = object._storeIndex;
    PLATFORM_CHECK(index < _objects.size() && _objects[index].get() == &object,
                   "an object's slot in the engine's store names another object");
    std::unique_ptr<GameObject> doomed = std::move(_objects[index]);
    if (index + 1 != _objects.size()) {
        _objects[index] = std::move(_objects.back());
        _objects[index]->_storeIndex = index;
    }
    _objects.pop_back();
    // Freed only once the store is consistent again, so destructors that reach the engine see
    // valid slots.
    doomed.reset();
}

// Sends OnDisable, stops the routines, sends OnDestroy and then removes the component from its
// object. Either hook may free the component, so the handle is resolved again after each.
void Engine::DestroyImmediate(Component& component) {
    if (component._destroying) {
        return;
    }
    GameObject& object = *component._gameObject;
    if (&component == object._transform) {
        Log::Error("A Transform cannot be destroyed on its own: destroy its GameObject instead", &object);
        return;
    }
    const ObjectHandle self = component.Handle();
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        DisableBehaviour(*behaviour);
        if (Object::Resolve(self) == nullptr) {
            return; // its OnDisable destroyed it (or its object)
        }
        StopAllRoutines(*behaviour);
    }
    component._destroying = true;
    CallOnDestroy(component);
    if (Object::Resolve(self) != nullptr) {
        object.RemoveComponent(component); // unless its OnDestroy destroyed the whole object
    }
}

// A component that never woke gets no OnDestroy, and the flag is set first so that a nested
// destroy cannot repeat the call.
void Engine::CallOnDestroy(Component& component) {
    if (component._awake && !component._destroyCalled) {
        component._destroyCalled = true;
        component.OnDestroy();
    }
}

// --- routines -------------------------------------------------------------------------------

RoutineId Engine::StartRoutine(Behaviour& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return 0;
    }
    if (owner._destroying) {
        handle.destroy();
        return 0;
    }
    const RoutineId id = ++_nextRoutineId;
    _routines.push_back(RoutineEntry{handle, &owner, id, false, false});
    ++owner._routineCount;
    RunRoutine(_routines.size() - 1, handle.promise());
    return id;
}

// The promise is that of the innermost nested routine, while the entry holds the outermost one.
// Its old wait is cleared before resuming, so that only a wait set during this run counts. The
// running flag makes a stop from within mark the entry instead of destroying a frame that is still
// executing.
void Engine::RunRoutine(std::size_t index, Routine::promise_type& promise) {
    const RoutineId id = _routines[index].id;
    _routines[index].running = true;
    promise.wait = RoutineWait{};
    Routine::Handle::from_promise(promise).resume();
    // The routine may have started others (the list may have grown, never shrunk mid-frame).
    if (index >= _routines.size() || _routines[index].id != id) {
        return;
    }
    // Looked up only after the resume, since a routine started meanwhile may have reallocated the
    // list.
    RoutineEntry& entry = _routines[index];
    entry.running = false;
    if (entry.cancelled || entry.handle.promise().done) {
        FinishEntry(index);
    }
}

void Engine::FinishEntry(std::size_t index) {
    RoutineEntry& entry = _routines[index];
    if (!entry.handle) {
        return;
    }
    entry.handle.destroy();
    entry.handle = {};
    // The owner is null here if CancelEntry has already taken the routine off its count, which
    // keeps it from being subtracted twice.
    if (entry.owner != nullptr && entry.owner->_routineCount > 0) {
        --entry.owner->_routineCount;
    }
    entry.owner = nullptr;
    _routinesDirty = true;
}

void Engine::CancelEntry(std::size_t index) {
    RoutineEntry& entry = _routines[index];
    if (!entry.running) {
        FinishEntry(index);
        return;
    }
    // It is on the stack: its frame goes when it returns. The owner may die before then.
    entry.cancelled = true;
    if (entry.owner != nullptr && entry.owner->_routineCount > 0) {
        --entry.owner->_routineCount;
    }
    entry.owner = nullptr;
}

// The id must belong to this owner; one that is finished, unknown or another behaviour's is
// ignored.
void Engine::StopRoutine(Behaviour& owner, RoutineId id) {
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        RoutineEntry& entry = _routines[i];
        if (entry.id == id && entry.owner == &owner && entry.handle) {
            CancelEntry(i);
            return;
        }
    }
}

void Engine::StopAllRoutines(Behaviour& owner) {
    // Spares a scan of all routines for the common owner that has none, which relies on
    // _routineCount being kept in step by StartRoutine, FinishEntry and CancelEntry.
    if (owner._routineCount == 0) {
        return;
    }
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        RoutineEntry& entry = _routines[i];
        if (entry.owner == &owner && entry.handle) {
            CancelEntry(i);
        }
    }
}

// A routine cancelled while on the stack still has its handle but is no longer counted.
std::size_t Engine::RunningRoutineCount() const {
    return static_cast<std::size_t>(std::count_if(
        _routines.begin(), _routines.end(), [](const RoutineEntry& e) { return e.handle && !e.cancelled; }));
}

bool Engine::IsReady(const RoutineWait& wait) const {
    const Time::State& time = Time::Current();
    // A wait never ends in the frame that set it: one stamped with frame 10 is first considered in
    // frame 11, even for zero seconds. Predicates are not called before then either.
    if (time.frameCount <= wait.frame) {
        return false;
    }
    switch (wait.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
        return true;
    case RoutineWait::Kind::GameTime:
        // The tolerance absorbs float rounding: a wait until 2.0 is ready at 1.999995, not a whole
        // frame later.
        return time.time + TimeEpsilon >= wait.until;
    case RoutineWait::Kind::RealTime:
        return time.realtime + TimeEpsilon >= wait.until;
    case RoutineWait::Kind::While:
        return !wait.predicate(wait.predicateObject);
    case RoutineWait::Kind::Until:
        return wait.predicate(wait.predicateObject);
    }
    return true;
}

void Engine::ResumeRoutines() {
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        RoutineEntry& entry = _routines[i];
        if (!entry.handle || entry.cancelled || entry.running) {
            continue;
        }
        // An outer routine is held up by the one it awaits, so only the wait at the end of the
        // child chain decides whether the entry can go on.
        Routine::promise_type* innermost = &entry.handle.promise();
        while (innermost->child != nullptr) {
            innermost = innermost->child;
        }
        if (!IsReady(innermost->wait)) {
            continue;
        }
        RunRoutine(i, *innermost);
    }
}

// --- routine awaitables ---------------------------------------------------------------------

namespace Detail {
std::uint64_t CurrentFrame() {
    return Time::FrameCount();
}
double CurrentGameTime() {
    return Time::TimeAsDouble();
}
double CurrentRealTime() {
    return Time::RealtimeSinceStartupAsDouble();
}
} // namespace Detail

// Stores the wait in the promise of the routine that awaited, where ResumeRoutines looks for it.
// At game time 3.0, waiting 0.5 s gives 3.5; with a time scale of 0 game time stands still and so
// does the wait.
void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineWait& wait = h.promise().wait;
    wait.kind = RoutineWait::Kind::GameTime;
    wait.frame = Detail::CurrentFrame();
    wait.until = Detail::CurrentGameTime() + static_cast<double>(seconds);
}

// Counts from the real time recorded by Step, which is neither scaled nor capped, so it also runs
// out while the time scale is 0.
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    RoutineWait& wait = h.promise().wait;
    wait.kind = RoutineWait::Kind::RealTime;
    wait.frame = Detail::CurrentFrame();
    wait.until = Detail::CurrentRealTime() + static_cast<double>(seconds);
}

// Needs no end time: the frame stamp alone holds the routine back until a later frame.
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineWait& wait = h.promise().wait;
    wait.kind = RoutineWait::Kind::NextFrame;
    wait.frame = Detail::CurrentFrame();
}

} // namespace Platform
