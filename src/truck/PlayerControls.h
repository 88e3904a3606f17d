#pragma once

namespace Quorvane {

// What the player's keys and pads ask of the truck, read from the platform's input: the side
// steered to and the brake. A touch device has neither: both read as nothing.
class PlayerControls {
public:
    // A stick this far from its centre (of 1) still reads as centred.
    static constexpr float StickDeadZone = 0.2f;
    // A trigger pulled this far (of 1) brakes.
    static constexpr float TriggerPressed = 0.5f;

    // Held keys or d-pad: -1 left (Left, A or the d-pad's left), +1 right (Right, D or the d-pad's
    // right), 0 neither or both.
    static float SteerDirection();
    // A pad's left stick, -1 to +1, 0 within the dead zone.
    static float SteerStick();
    // Space, S or Down held, a pad's B or either trigger.
    static bool BrakeHeld();
};

} // namespace Quorvane
