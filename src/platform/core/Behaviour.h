#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <cstdint>

namespace Platform {

// Identifies a started routine so that it can be stopped; 0 names none.
using RoutineId = std::uint64_t;

// A component that can be enabled and disabled, gets per-frame calls and runs routines.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return _started; }

    // Runs the routine at once up to its first wait; it then resumes once per frame after Update.
    // It ends with this behaviour's object, or through StopRoutine / StopAllRoutines.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

private:
    friend class Engine;

    bool _enabled = true;
    bool _started = false;
    bool _registered = false;     // in the engine's update list (active and enabled)
    std::size_t _updateIndex = 0; // slot in that list
    std::uint64_t _lastWalk = 0;  // the last update walk that called it
    std::uint32_t _routineCount = 0;
};

} // namespace Platform
