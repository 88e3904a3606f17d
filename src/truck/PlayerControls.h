#pragma once

namespace Quorvane {

// What the player's keys (and pads) ask of the truck, read from the platform's input: the side
// steered to and the brake. A touch device has neither: both read as nothing.
class PlayerControls {
public:
    // -1 left (Left or A held), +1 right (Right or D), 0 neither or both.
    static float SteerDirection();
    // Space, S or Down held.
    static bool BrakeHeld();
};

} // namespace Quorvane
