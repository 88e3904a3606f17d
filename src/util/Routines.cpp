#include "util/Routines.h"

#include <utility>

namespace Quorvane {

// The parameters are taken by value: they live in the coroutine frame for the routine's lifetime.

Platform::Routine Routines::WaitRoutine(float delay, std::function<void()> callback) {
    co_await Platform::WaitForSeconds{delay};
    if (callback) {
        callback();
    }
}

Platform::Routine Routines::WaitNextFrameRoutine(std::function<void()> callback) {
    co_await Platform::NextFrame{};
    if (callback) {
        callback();
    }
}

Platform::Routine Routines::WaitWhileRoutine(std::function<bool()> predicate,
                                             std::function<void()> callback) {
    if (predicate) {
        co_await Platform::WaitWhile([&predicate] { return predicate(); });
    } else {
        co_await Platform::NextFrame{};
    }
    if (callback) {
        callback();
    }
}

} // namespace Quorvane
