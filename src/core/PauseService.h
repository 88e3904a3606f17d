#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace Quorvane::Services {

// Stops and restarts game time. Pausing is allowed only while a level is ready and running;
// requests at other times, or while already paused, are ignored.
class PauseService final : public Platform::Behaviour {
public:
    bool IsPaused() const { return _isPaused; }
    bool CanBePaused() const { return _canBePaused; }
    // Forbidding pauses while paused resumes first.
    void SetCanBePaused(bool canBePaused);

    // Sets the time scale to 0 and raises Paused(true).
    void Pause();
    // Restores the time scale in force when the pause began and raises Paused(false). Ignored
    // while not paused.
    void Resume();

    Platform::Event<bool> Paused;

protected:
    // Going to the background pauses (under the same rule); coming back does not resume.
    void OnApplicationPause(bool paused) override;

private:
    bool _isPaused = false;
    bool _canBePaused = false;
    float _lastTimeScale = 0.0f;
};

} // namespace Quorvane::Services
