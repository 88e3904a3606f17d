#pragma once

namespace Platform {

// Source of real time in seconds. Headless runs use a ManualClock advanced by the simulated frame
// time, so that real-time waits are deterministic too.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

class SystemClock final : public Clock {
public:
    double Now() const override;
};

class ManualClock final : public Clock {
public:
    double Now() const override { return _now; }
    void Advance(double seconds) { _now += seconds; }
    void Set(double now) { _now = now; }

private:
    double _now = 0.0;
};

} // namespace Platform
