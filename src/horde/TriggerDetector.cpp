/*
 * Passes trigger entries on to the subscribers of Triggerred, if any.
 */
#include "horde/TriggerDetector.h"

namespace Quorvane {

void TriggerDetector::OnTriggerEnter(Platform::Collider& other) {
    if (Triggerred.HasSubscribers()) {
        Triggerred.Raise(other);
    }
}

} // namespace Quorvane
