/*
 * Sequence step made of a single timed wait.
 */
#include "UnSec/Delay.h"

#include "platform/core/FieldVisitor.h"

#include <fmt/format.h>

namespace UnSec {

void Delay::Fields(Platform::FieldVisitor& v) {
    v("_seconds", _seconds);
}

Platform::Routine Delay::Run() {
    // A wait of zero would still last until the next frame, so it is skipped.
    if (_seconds > 0.0f) {
        co_await Platform::WaitForSeconds{_seconds};
    }
}

std::string Delay::ListDescription() const {
    return fmt::format("{}", _seconds);
}

} // namespace UnSec
