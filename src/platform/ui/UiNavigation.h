#pragma once

#include "platform/core/EngineModule.h"
#include "platform/math/Math.h"

namespace Platform {

class Button;
class GameObject;

// Buttons without a pointer: a focus that moves between the buttons a person could press (shown,
// interactable and on top at their centre), and a press of the focused one or, with none focused,
// of the primary button on screen. Run at the start of every frame after the pointer (UiInput), it
// reads the keyboard: Enter presses, Tab moves to the next button, and the arrows move the focus
// the way they point while a menu is up (a primary button is on screen; in a run they steer); a
// pad's A presses like Enter and its d-pad moves like the arrows. One per engine.
class UiNavigation final : public EngineModule {
public:
    enum class Move { Next, Up, Down, Left, Right };

    void BeginFrame() override;

    // From the focused button (or the primary, or the first) to the next one that way; false when
    // there is no button to move to.
    static bool MoveFocus(Move move);
    // Presses the focused button, else the primary one; false when there is neither.
    static bool Submit();
    // What Submit would press now; null when nothing.
    static Button* Target();
    // Some button on screen is primary: a menu is up.
    static bool MenuUp();
    // The object to draw the focus around this frame: the target, while the last input came from
    // keys or a pad (a pointer user sees no focus). Null otherwise.
    static const GameObject* ShownFocus();
};

} // namespace Platform
