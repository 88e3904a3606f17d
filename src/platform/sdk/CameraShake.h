#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/FieldVisitor.h"
#include "platform/math/Math.h"

#include <cstdint>

namespace Platform {

// Receives camera stress and turns it into a shake the camera adds to its pose. Stress adds to a
// trauma level in 0..1 that decays linearly; the shake grows with trauma^_exponent, so small knocks
// stay subtle. The motion is smooth noise from its own seed, never the global Random, so shaking
// cannot change what a seed lays out.
//
// The last one to wake is the shared receiver (Instance) that stress sources talk to.
class CameraShake final : public Behaviour {
public:
    void Fields(FieldVisitor& v) override {
        v("_decay", _decay);
        v("_maxOffset", _maxOffset);
        v("_maxAngle", _maxAngle);
        v("_frequency", _frequency);
        v("_exponent", _exponent);
        v("_seed", _seed);
    }

    // The shared receiver, or null when none is alive.
    static CameraShake* Instance();

    // Adds to the trauma level, clamped to 0..1 (a negative stress calms it).
    void InduceStress(float stress);
    float Trauma() const { return _trauma; }
    // How strongly it shakes now: trauma^_exponent, 0..1.
    float Intensity() const;

    // Local offset to add to the camera's position, up to _maxOffset per axis.
    Vector3 CurrentOffset() const;
    // Local rotation to apply after the camera's own, up to _maxAngle degrees per axis (x pitch,
    // y yaw, z roll).
    Quaternion CurrentRotation() const;
    Vector3 CurrentAngles() const;

    // Moves the noise on and lets the trauma decay; Update calls it with the frame's game time, so a
    // paused game holds its shake.
    void Advance(float deltaTime);

    float Decay() const { return _decay; }
    void SetDecay(float perSecond) { _decay = perSecond; }
    void SetMaxOffset(const Vector3& offset) { _maxOffset = offset; }
    void SetMaxAngle(const Vector3& degrees) { _maxAngle = degrees; }
    void SetFrequency(float hertz) { _frequency = hertz; }
    void SetExponent(float exponent) { _exponent = exponent; }
    void SetSeed(int seed) { _seed = seed; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    float Channel(std::uint32_t channel) const;

    float _decay = 1.5f;                  // trauma per second
    Vector3 _maxOffset{0.4f, 0.4f, 0.0f}; // units
    Vector3 _maxAngle{1.5f, 1.5f, 3.0f};  // degrees
    float _frequency = 12.0f;             // noise cycles per second
    float _exponent = 2.0f;
    int _seed = 0;

    float _trauma = 0.0f;
    double _noiseTime = 0.0;
};

} // namespace Platform
