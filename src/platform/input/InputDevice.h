#pragma once

namespace Platform {

// Which kind of device the player used last: the pointer (a mouse or a finger), the keyboard or a
// gamepad. Hints follow it ("Drag to steer" or the keys). Every input path reports a press here.
class InputDevice {
public:
    enum class Kind { Pointer, Keyboard, Gamepad };

    static Kind Last();
    static void Used(Kind kind);
    // Back to the pointer: a phone's only device, and what a new session assumes.
    static void Reset();
};

} // namespace Platform
