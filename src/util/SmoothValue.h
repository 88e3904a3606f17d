#pragma once

namespace Quorvane {

// A scalar that chases its target at Speed * |gap|^1.5 per second: fast across large gaps, gentle
// near the target, never stepping onto or past it. The owner calls Update with its own time step.
class SmoothValue {
public:
    SmoothValue() = default;
    SmoothValue(float value, float target) : _value(value), _target(target) {}

    float Value() const { return _value; }
    void SetValue(float value) { _value = value; }
    float Target() const { return _target; }
    void SetTarget(float target) { _target = target; }
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // Jumps to the value without smoothing.
    void Force(float value) {
        _value = value;
        _target = value;
    }

    void Update(float deltaTime);

    operator float() const { return _value; }

private:
    float _value = 0.0f;
    float _target = 0.0f;
    float _speed = 1.0f;
};

} // namespace Quorvane
