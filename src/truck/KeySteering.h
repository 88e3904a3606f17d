#pragma once

namespace Quorvane {

// A held steering key (or a pad's d-pad or stick) as a steering value from -1 (full left) to +1 (full right):
// while a key is held the value ramps towards its side, full after RampSeconds, and through 0 to the other
// side when the other key takes over; letting go ends the hold at once (the control then does what a lifted
// finger does).
class KeySteering {
public:
    static constexpr float RampSeconds = 0.3f;

    // `direction`: -1 left, +1 right, 0 nothing held; `dt` in seconds of game time.
    void Advance(float direction, float dt);
    // A stick held at `value` (-1..1, not 0): taken as it is, a stick being smooth by itself.
    void Follow(float value);
    void Reset();

    float Value() const { return _value; }
    bool Held() const { return _held; }

private:
    float _value = 0.0f;
    bool _held = false;
};

} // namespace Quorvane
