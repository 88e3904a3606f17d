#pragma once

#include "truck/JoystickBase.h"
#include "util/SmoothValue.h"

namespace Quorvane {

// The relative steering control: the finger's offset from its anchor puts the truck's target that
// many road half-widths (`_width` pixels each) beside where the truck really is, so a finger held
// aside keeps the truck moving that way. The anchor follows a finger that goes too far; after
// release the offset springs back to 0.
class Joystick2 final : public JoystickBase {
public:
    Joystick2() : JoystickBase("Joystick2", 150.0f, _activated) {}

    void Fields(Platform::FieldVisitor& v) override;

    // One flag for every Joystick2: set when one is enabled, cleared when one is disabled.
    static bool Activated() { return _activated; }

    float ReturnSpeed() const { return _returnSpeed; }
    void SetReturnSpeed(float speed) { _returnSpeed = speed; }
    float Sensitivity() const { return _sensitivity; }
    void SetSensitivity(float sensitivity) { _sensitivity = sensitivity; }
    // The anchor's screen x and the finger's offset from it, in screen pixels.
    float StartX() const { return _startX; }
    const SmoothValue& Offset() const { return _offset; }

protected:
    void Update() override;
    void Drag(float x) override;
    void Release() override;

private:
    static inline bool _activated = false;

    float _returnSpeed = 0.5f;
    float _sensitivity = 1.0f;
    SmoothValue _offset{0.0f, 0.0f};
};

} // namespace Quorvane
