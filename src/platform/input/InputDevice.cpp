/*
 * Remembers one device kind for the whole program: the latest call to Used wins, and it is Pointer
 * at start and after Reset.
 */
#include "platform/input/InputDevice.h"

#include "platform/core/SessionState.h"

namespace Platform {

namespace {
InputDevice::Kind g_last = InputDevice::Kind::Pointer;
[[maybe_unused]] const bool g_sessionReset = SessionState::Register("InputDevice", &InputDevice::Reset);
} // namespace

InputDevice::Kind InputDevice::Last() {
    return g_last;
}

void InputDevice::Used(Kind kind) {
    g_last = kind;
}

void InputDevice::Reset() {
    g_last = Kind::Pointer;
}

} // namespace Platform
