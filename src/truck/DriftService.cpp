/*
 * Lets callers report the drift state every frame while listeners hear only of its changes.
 */
#include "truck/DriftService.h"

namespace Quorvane::Services {

void DriftService::SetDrifting(bool isDrifting) {
    if (isDrifting == _isDrifting) {
        return;
    }
    if (isDrifting) {
        DriftStarted.Raise();
    } else {
        DriftEnded.Raise();
    }
    _isDrifting = isDrifting;
}

} // namespace Quorvane::Services
