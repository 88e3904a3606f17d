#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace Platform {

namespace {
Engine* g_current = nullptr;
// Waits compare game time accumulated in double against float durations.
constexpr double TimeEpsilon = 1e-5;
} // namespace

Engine::Engine(Clock* clock) : _clock(clock) {
    if (_clock == nullptr) {
        _ownedClock = std::make_unique<SystemClock>();
        _clock = _ownedClock.get();
    }
    _previous = g_current;
    g_current = this;
    Time::Current() = Time::State{};
    _startTime = _clock->Now();
    _lastNow = _startTime;
    _scenes.SetActiveScene(_scenes.CreateScene("Untitled"));
}

Engine::~Engine() {
    _scenes.Shutdown();
    while (!_objects.empty()) {
        DestroyImmediate(*_objects.back());
    }
    for (RoutineEntry& entry : _routines) {
        if (entry.handle) {
            entry.handle.destroy();
        }
    }
    g_current = _previous;
}

Engine& Engine::Current() {
    if (g_current == nullptr) {
        throw std::logic_error("No engine is running: create a Platform::Engine first");
    }
    return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

void Engine::AddModule(EngineModule& module) {
    if (std::find(_modules.begin(), _modules.end(), &module) == _modules.end()) {
        _modules.push_back(&module);
    }
}

void Engine::RemoveModule(EngineModule& module) { std::erase(_modules, &module); }

// --- the frame ------------------------------------------------------------------------------

void Engine::Step() {
    Time::State& time = Time::Current();
    const double now = _clock->Now();
    const double unscaled = std::max(0.0, now - _lastNow);
    _lastNow = now;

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

    _fixedAccumulator += scaled;
    const double fixed = time.fixedDeltaTime;
    while (fixed > 0.0 && _fixedAccumulator + 1e-9 >= fixed) {
        _fixedAccumulator -= fixed;
        RunFixedStep();
    }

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

template <class Call>
void Engine::ForEachStarted(Call&& call) {
    // Behaviours enabled during the walk are appended and skipped until they have started;
    // those that leave are nulled in place, so indices stay valid.
    for (std::size_t i = 0; i < _behaviours.size(); ++i) {
        Behaviour* behaviour = _behaviours[i];
        if (behaviour != nullptr && behaviour->_started) {
            call(*behaviour);
        }
    }
}

void Engine::FlushStarts() {
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        auto* behaviour = static_cast<Behaviour*>(Object::Resolve(_pendingStart[i]));
        if (behaviour == nullptr || behaviour->_started || !behaviour->_registered) {
            continue;
        }
        behaviour->_started = true;
        behaviour->Start();
    }
    _pendingStart.clear();
}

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
    // Every component of every live object hears it, active or not.
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        GameObject& object = *_objects[i];
        for (std::size_t c = 0; c < object._components.size(); ++c) {
            Component& component = *object._components[c];
            if (component._awake && !component._destroying) {
                component.OnApplicationPause(paused);
            }
        }
    }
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
    object->_storeIndex = _objects.size();
    GameObject& result = *object;
    _objects.push_back(std::move(object));
    return result;
}

Engine::WakingSuspended::WakingSuspended() { ++Current()._wakingSuspended; }
Engine::WakingSuspended::~WakingSuspended() { --Current()._wakingSuspended; }

void Engine::Wake(GameObject& root) {
    if (root.ActiveInHierarchy() && !IsWakingSuspended()) {
        ActivateTree(root);
    }
}

void Engine::AwakeComponent(Component& component) {
    if (component._awake || component._destroying || !component._gameObject->IsInLoadedScene()) {
        return;
    }
    component._awake = true;
    component.Awake();
}

void Engine::ActivateTree(GameObject& object) {
    if (!object.IsInLoadedScene()) {
        return;
    }
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        if (!object.ActiveInHierarchy() || object._destroying) {
            return; // a hook switched it off again or destroyed it
        }
        Component* component = object._components[i].get();
        if (component->_destroying) {
            continue;
        }
        AwakeComponent(*component);
        if (auto* behaviour = dynamic_cast<Behaviour*>(component); behaviour && behaviour->_enabled) {
            EnableBehaviour(*behaviour);
        }
    }
    Transform& transform = *object._transform;
    for (std::size_t i = 0; i < transform._children.size(); ++i) {
        GameObject& child = transform._children[i]->GetGameObject();
        if (child._activeSelf && !child._destroying) {
            ActivateTree(child);
        }
    }
}

void Engine::DeactivateTree(GameObject& object) {
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(object._components[i].get())) {
            DisableBehaviour(*behaviour);
        }
    }
    Transform& transform = *object._transform;
    for (std::size_t i = 0; i < transform._children.size(); ++i) {
        GameObject& child = transform._children[i]->GetGameObject();
        if (child._activeSelf) {
            DeactivateTree(child);
        }
    }
}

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
    Unregister(behaviour);
    behaviour.OnDisable();
}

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
    assert(_behaviours[behaviour._updateIndex] == &behaviour);
    _behaviours[behaviour._updateIndex] = nullptr;
    _behavioursDirty = true;
}

// --- destruction ----------------------------------------------------------------------------

void Engine::Destroy(GameObject& object) { _destroyQueue.push_back(object.Handle()); }
void Engine::Destroy(Component& component) { _destroyQueue.push_back(component.Handle()); }

void Engine::DestroyImmediate(GameObject& object) {
    if (object._destroying) {
        return;
    }
    if (object.ActiveInHierarchy()) {
        DeactivateTree(object);
    }
    DestroyTree(object);
}

void Engine::DestroyTree(GameObject& object) {
    object._destroying = true;
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        component._destroying = true;
        if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
            Unregister(*behaviour);
            StopAllRoutines(*behaviour);
        }
    }
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        if (component._awake) {
            component.OnDestroy();
        }
    }
    Transform& transform = *object._transform;
    while (!transform._children.empty()) {
        DestroyTree(transform._children.back()->GetGameObject());
    }
    ReleaseObject(object);
}

void Engine::ReleaseObject(GameObject& object) {
    object._transform->DetachFromParent();
    const std::size_t index = object._storeIndex;
    assert(_objects[index].get() == &object);
    std::unique_ptr<GameObject> doomed = std::move(_objects[index]);
    if (index + 1 != _objects.size()) {
        _objects[index] = std::move(_objects.back());
        _objects[index]->_storeIndex = index;
    }
    _objects.pop_back();
    doomed.reset();
}

void Engine::DestroyImmediate(Component& component) {
    if (component._destroying) {
        return;
    }
    GameObject& object = *component._gameObject;
    if (&component == object._transform) {
        Log::Error("A Transform cannot be destroyed on its own: destroy its GameObject instead", &object);
        return;
    }
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        DisableBehaviour(*behaviour);
        StopAllRoutines(*behaviour);
    }
    component._destroying = true;
    if (component._awake) {
        component.OnDestroy();
    }
    object.RemoveComponent(component);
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

void Engine::RunRoutine(std::size_t index, Routine::promise_type& promise) {
    const RoutineId id = _routines[index].id;
    _routines[index].running = true;
    promise.wait = RoutineWait{};
    Routine::Handle::from_promise(promise).resume();
    // The routine may have started others (the list may have grown, never shrunk mid-frame).
    if (index >= _routines.size() || _routines[index].id != id) {
        return;
    }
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

std::size_t Engine::RunningRoutineCount() const {
    return static_cast<std::size_t>(std::count_if(_routines.begin(), _routines.end(), [](const RoutineEntry& e) {
        return e.handle && !e.cancelled;
    }));
}

bool Engine::IsReady(const RoutineWait& wait) const {
    const Time::State& time = Time::Current();
    if (time.frameCount <= wait.frame) {
        return false;
    }
    switch (wait.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
        return true;
    case RoutineWait::Kind::GameTime:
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
std::uint64_t CurrentFrame() { return Time::FrameCount(); }
double CurrentGameTime() { return Time::TimeAsDouble(); }
double CurrentRealTime() { return Time::RealtimeSinceStartupAsDouble(); }
} // namespace Detail

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineWait& wait = h.promise().wait;
    wait.kind = RoutineWait::Kind::GameTime;
    wait.frame = Detail::CurrentFrame();
    wait.until = Detail::CurrentGameTime() + static_cast<double>(seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    RoutineWait& wait = h.promise().wait;
    wait.kind = RoutineWait::Kind::RealTime;
    wait.frame = Detail::CurrentFrame();
    wait.until = Detail::CurrentRealTime() + static_cast<double>(seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineWait& wait = h.promise().wait;
    wait.kind = RoutineWait::Kind::NextFrame;
    wait.frame = Detail::CurrentFrame();
}

} // namespace Platform
