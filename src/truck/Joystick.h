#pragma once

#include "truck/JoystickBase.h"

namespace Quorvane {

// The absolute steering control: the finger's horizontal travel from where it went down moves the
// truck's target across the road, `_width` pixels for the whole road width. Releasing the finger
// leaves the target where the truck really is, so it stops turning there.
class Joystick final : public JoystickBase {
public:
    Joystick() : JoystickBase("Joystick", 400.0f, _activated) {}

    // One flag for every Joystick: set when one is enabled, cleared when one is disabled.
    static bool Activated() { return _activated; }

protected:
    void Update() override;
    void Press(float x) override;
    void Drag(float x) override;

private:
    static inline bool _activated = false;

    float _startPos = 0.0f;
};

} // namespace Quorvane
