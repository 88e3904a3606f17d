#include "core/PauseService.h"

#include "platform/core/Time.h"

namespace Quorvane::Services {

void PauseService::SetCanBePaused(bool canBePaused) {
    _canBePaused = canBePaused;
    if (!canBePaused && _isPaused) {
        Resume();
    }
}

void PauseService::Pause() {
    if (!_canBePaused || _isPaused) {
        return;
    }
    _isPaused = true;
    _lastTimeScale = Platform::Time::TimeScale();
    Platform::Time::SetTimeScale(0.0f);
    Paused.Raise(true);
}

void PauseService::Resume() {
    // Without a pause there is no time scale to restore: the stored one would stop the game.
    if (!_isPaused) {
        return;
    }
    _isPaused = false;
    Platform::Time::SetTimeScale(_lastTimeScale);
    Paused.Raise(false);
}

void PauseService::OnApplicationPause(bool paused) {
    if (paused) {
        Pause();
    }
}

} // namespace Quorvane::Services
