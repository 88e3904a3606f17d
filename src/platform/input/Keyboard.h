#pragma once

#include <array>
#include <cstddef>

namespace Platform {

// The hardware keyboard, fed by the window. Headless runs and touch devices have none: every key
// reads as up and IsPresent is false.
class Keyboard {
public:
    // Steering: Left/Right and A/D; braking: Space, S and Down; menus: Enter, Tab and the arrows.
    enum class Key { Space, F12, Left, Right, Up, Down, A, D, S, W, Enter, Tab, Count };

    static bool IsPresent() { return _present; }
    static void SetPresent(bool present);
    // Held now.
    static bool IsHeld(Key key) { return _held[Index(key)]; }
    // Went down in this frame (an auto-repeat does not count).
    static bool WentDown(Key key) { return _down[Index(key)]; }

    static void KeyDown(Key key);
    static void KeyUp(Key key);
    // Starts a frame: clears what went down in the last one.
    static void NewFrame() { _down = {}; }
    // Every key up, no keyboard.
    static void Reset();

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

    static constexpr std::size_t KeyCount = static_cast<std::size_t>(Key::Count);
    static inline bool _present = false;
    static inline std::array<bool, KeyCount> _held{};
    static inline std::array<bool, KeyCount> _down{};
};

} // namespace Platform
