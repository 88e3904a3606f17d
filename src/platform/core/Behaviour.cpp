/*
 * Keeps the enabled flag and hands the work that follows from it, as well as all routine calls, to
 * the current engine.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Platform {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // Stored before the checks below, so a change made while the object is not live or waking is
    // suspended is still remembered, though the engine is not told.
    _enabled = enabled;
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr || engine->IsWakingSuspended() || !GetGameObject().IsLiveInHierarchy()) {
        return;
    }
    if (enabled) {
        engine->EnableBehaviour(*this);
    } else {
        engine->DisableBehaviour(*this);
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    return _enabled && GetGameObject().ActiveInHierarchy();
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    return Engine::Current().StartRoutine(*this, std::move(routine));
}
void Behaviour::StopRoutine(RoutineId id) {
    Engine::Current().StopRoutine(*this, id);
}
void Behaviour::StopAllRoutines() {
    Engine::Current().StopAllRoutines(*this);
}

} // namespace Platform
