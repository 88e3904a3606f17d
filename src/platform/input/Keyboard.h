#pragma once

#include "platform/core/EnumInfo.h"

#include <array>
#include <cstddef>

namespace Platform {

// The hardware keyboard, fed by the window. Headless runs and touch devices have none: every key
// reads as up and IsPresent is false.
class Keyboard {
public:
    // Steering: Left/Right and A/D; braking: Space, S and Down; menus: Enter, Tab and the arrows;
    // Escape and P pause, F1 and the backquote open the debug screen, M mutes.
    enum class Key { Space, F12, Left, Right, Up, Down, A, D, S, W, Enter, Tab, Escape, P, F1, Backquote, M, Count };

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

template <>
struct Platform::EnumInfo<Platform::Keyboard::Key> {
    static constexpr std::array entries{EnumEntry{0, "Space"}, EnumEntry{1, "F12"}, EnumEntry{2, "Left"}, EnumEntry{3, "Right"}, EnumEntry{4, "Up"}, EnumEntry{5, "Down"}, EnumEntry{6, "A"}, EnumEntry{7, "D"}, EnumEntry{8, "S"}, EnumEntry{9, "W"}, EnumEntry{10, "Enter"}, EnumEntry{11, "Tab"}, EnumEntry{12, "Escape"}, EnumEntry{13, "P"}, EnumEntry{14, "F1"}, EnumEntry{15, "Backquote"}, EnumEntry{16, "M"}};
};
