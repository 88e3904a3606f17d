#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Clock.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SnapshotStack.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class GameObject;
class Component;
class Scene;

// The world and its loop. Only one engine lives at a time (a second one throws std::logic_error):
// time, input, random numbers and render settings are process-wide, and creating or destroying the
// engine resets them all (SessionState). The static helpers below use the live engine.
//
// One Step is one frame:
//   modules' BeginFrame (input) -> the oldest pending scene operation -> Start of new behaviours ->
//   fixed steps (for each 0.02 s of accumulated scaled time: Start of new behaviours, every
//   FixedUpdate, the modules' FixedStep: physics and its callbacks) -> every Update -> routines ->
//   every LateUpdate -> deferred destroys -> modules' EndFrame (render).
// A time scale of 0 runs no fixed step. Behaviours are called in the order they were enabled.
//
// Hooks may create, destroy, re-parent, switch on and off anything, from any hook: every walk over a
// list that hooks can change (components, children, update lists, routines, destroys) walks a
// snapshot or tolerates growth, so every object that remains gets each of its hooks once, in order.
// What cannot be honoured is refused with an error that says what to do instead.
class Engine {
public:
    // With no clock the engine reads the system clock.
    explicit Engine(Clock* clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    SceneManager& Scenes() { return _scenes; }
    Clock& GetClock() const { return *_clock; }
    void AddModule(EngineModule& module);
    void RemoveModule(EngineModule& module);

    void Step();

    // Destroys at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Destroys now: OnDisable, OnDestroy, children, routines, then the memory.
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);
    void SendApplicationPause(bool paused);

    std::size_t ObjectCount() const { return _objects.size(); }
    std::size_t RunningRoutineCount() const;
    std::size_t ActiveBehaviourCount() const;

    // While suspended (loaders, Instantiate) new objects and components are not woken; the
    // loader wakes the finished tree with Wake.
    class WakingSuspended {
    public:
        WakingSuspended();
        ~WakingSuspended();
        WakingSuspended(const WakingSuspended&) = delete;
        WakingSuspended& operator=(const WakingSuspended&) = delete;
    };
    bool IsWakingSuspended() const { return _wakingSuspended > 0; }
    // Wakes every never-awake component of an object that is active in the hierarchy.
    void Wake(GameObject& root);

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;

    struct RoutineEntry {
        Routine::Handle handle;
        Behaviour* owner = nullptr;
        RoutineId id = 0;
        bool running = false;
        bool cancelled = false;
    };

    GameObject& CreateObject(std::string name, Scene* scene);
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    SnapshotStack::Frame SnapshotComponents(const GameObject& object);
    SnapshotStack::Frame SnapshotChildren(const GameObject& object);
    void AwakeComponent(Component& component);
    void EnableBehaviour(Behaviour& behaviour);
    void DisableBehaviour(Behaviour& behaviour);
    void Register(Behaviour& behaviour);
    void Unregister(Behaviour& behaviour);
    void DestroyTree(GameObject& object);
    void CallOnDestroy(Component& component);
    static const GameObject* DyingDescendant(const GameObject& object);
    void ReleaseObject(GameObject& object);

    RoutineId StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutine(Behaviour& owner, RoutineId id);
    void StopAllRoutines(Behaviour& owner);
    void ResumeRoutines();
    bool IsReady(const RoutineWait& wait) const;
    void FinishEntry(std::size_t index);
    void CancelEntry(std::size_t index);
    void RunRoutine(std::size_t index, Routine::promise_type& promise);

    void FlushStarts();
    void RunFixedStep();
    void FlushDestroys();
    void Compact();

    template <class Call>
    void ForEachStarted(Call&& call);

    Clock* _clock = nullptr;
    std::unique_ptr<Clock> _ownedClock;
    double _startTime = 0.0;
    double _lastNow = 0.0;
    double _fixedAccumulator = 0.0;

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Behaviour*> _behaviours; // in enable order; null where one left during a frame
    bool _behavioursDirty = false;
    std::uint64_t _walkCount = 0;
    SnapshotStack _walks;
    std::vector<ObjectHandle> _pendingStart;
    std::vector<ObjectHandle> _destroyQueue;
    std::vector<RoutineEntry> _routines;
    RoutineId _nextRoutineId = 0;
    bool _routinesDirty = false;
    std::vector<EngineModule*> _modules;
    int _wakingSuspended = 0;
    SceneManager _scenes;
};

// Shortcuts to the current engine.
inline void Destroy(GameObject& object) {
    Engine::Current().Destroy(object);
}
inline void Destroy(Component& component) {
    Engine::Current().Destroy(component);
}
inline void DestroyImmediate(GameObject& object) {
    Engine::Current().DestroyImmediate(object);
}
inline void DestroyImmediate(Component& component) {
    Engine::Current().DestroyImmediate(component);
}
inline void DontDestroyOnLoad(GameObject& object) {
    Engine::Current().Scenes().DontDestroyOnLoad(object);
}

} // namespace Platform
