#pragma once

#include "platform/core/Event.h"

namespace Quorvane::Services {

// Whether the truck drifts now, for the drift's views; one for the process.
class DriftService {
public:
    DriftService() = default;
    DriftService(const DriftService&) = delete;
    DriftService& operator=(const DriftService&) = delete;

    bool IsDrifting() const { return _isDrifting; }
    // Written directly, without the events.
    void SetIsDrifting(bool isDrifting) { _isDrifting = isDrifting; }
    // A change raises DriftStarted or DriftEnded first (handlers still read the old value), then
    // stores the value; the same value again does nothing.
    void SetDrifting(bool isDrifting);

    Platform::Event<> DriftStarted;
    Platform::Event<> DriftEnded;

private:
    bool _isDrifting = false;
};

} // namespace Quorvane::Services
