/*
 * Runs one advertisement as a coroutine: take a new serial, ask the SDK to show the placement,
 * then wait until the callback with that serial sets the flag.
 */
#include "ui/ShowInterstitial.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/di/Injector.h"
#include "platform/sdk/IPublishingSdk.h"

namespace Quorvane {

void ShowInterstitial::Fields(Platform::FieldVisitor& v) {
    v("_place", _place);
}

void ShowInterstitial::Inject(Platform::Injector& in) {
    in(_sdk);
}

Platform::Routine ShowInterstitial::Run() {
    _callbackReceived = false;
    const std::uint64_t serial = ++_runSerial;
    if (_sdk == nullptr) {
        Platform::Log::ErrorFormat("ShowInterstitial on '{}' was not injected; no advertisement is shown",
                                   Name());
        co_return;
    }
    // The routine runs on the sequence and may outlive this step: after the call, reach the step
    // only through `self`.
    const Platform::Ref<ShowInterstitial> self(this);
    const bool shown = _sdk->ShowInterstitial(_place, [self, serial] {
        // If run 1 closes after run 2 has started, serial 1 no longer matches and run 2 keeps
        // waiting.
        if (self && self->_runSerial == serial) {
            self->_callbackReceived = true;
        }
    });
    if (!self) {
        co_return;
    }
    if (!shown) {
        self->_callbackReceived = true;
        co_return;
    }
    // The callback may already have come during the SDK call.
    if (!self->_callbackReceived) {
        // Also ends when the step is gone or a newer run has begun, so an abandoned routine does
        // not wait forever.
        co_await Platform::WaitUntil(
            [self, serial] { return !self || self->_runSerial != serial || self->_callbackReceived; });
    }
}

} // namespace Quorvane
