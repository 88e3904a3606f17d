/*
 * Turns a stored trauma level into position and angle offsets by sampling smooth noise.
 * InduceStress raises the level; Advance moves the noise time on and lowers the level. The getters
 * only read that state, so repeated calls between two changes agree. Awake and OnDestroy maintain
 * the reference behind Instance.
 */
#include "platform/sdk/CameraShake.h"

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

Ref<CameraShake>& Shared() {
    static Ref<CameraShake> shared;
    return shared;
}

std::uint32_t Hash(std::uint32_t x) {
    // A small integer mixer: neighbouring lattice points get unrelated gradients.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// One-dimensional gradient noise in -1..1, smooth in t, 0 at every whole t.
float GradientNoise(std::uint32_t seed, double t) {
    const double cell = std::floor(t);
    const float f = static_cast<float>(t - cell);
    // The step through a signed 64-bit integer lets the index wrap modulo 2^32; converting a
    // larger double straight to 32 bits is undefined.
    const auto index = static_cast<std::uint32_t>(static_cast<std::int64_t>(cell));
    const auto gradient = [seed](std::uint32_t i) {
        return static_cast<float>(Hash(seed ^ Hash(i)) & 0xffffU) / 32767.5f - 1.0f;
    };
    const float a = gradient(index) * f;
    const float b = gradient(index + 1U) * (f - 1.0f);
    // Has zero slope at both ends, so neighbouring cells join without a kink; f = 0.5 gives 0.5.
    const float fade = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    // |a + (b - a) fade| stays below 0.5.
    return std::clamp(2.0f * (a + (b - a) * fade), -1.0f, 1.0f);
}

} // namespace

CameraShake* CameraShake::Instance() {
    return Shared().Get();
}

void CameraShake::Awake() {
    Shared() = this;
}

void CameraShake::OnDestroy() {
    // A later Awake may have replaced this one, and its registration must survive.
    if (Shared().Get() == this) {
        Shared().Reset();
    }
}

void CameraShake::Update() {
    Advance(Time::DeltaTime());
}

void CameraShake::InduceStress(float stress) {
    // std::clamp would pass a NaN on into _trauma.
    if (!std::isfinite(stress)) {
        Log::WarningFormat("CameraShake '{}': ignored a stress that is not a number", Name());
        return;
    }
    _trauma = std::clamp(_trauma + stress, 0.0f, 1.0f);
}

float CameraShake::Intensity() const {
    if (_trauma <= 0.0f) {
        return 0.0f;
    }
    // An exponent of 0 or less counts as 1. With exponent 2, trauma 0.5 gives 0.25.
    return std::clamp(std::pow(_trauma, _exponent > 0.0f ? _exponent : 1.0f), 0.0f, 1.0f);
}

void CameraShake::Advance(float deltaTime) {
    // Written as a negation so that NaN is rejected too.
    if (!(deltaTime > 0.0f)) {
        return;
    }
    // Summing scaled steps lets the frequency change without a jump in the noise.
    _noiseTime += static_cast<double>(deltaTime) * static_cast<double>(std::max(_frequency, 0.0f));
    _trauma = std::max(0.0f, _trauma - std::max(_decay, 0.0f) * deltaTime);
}

float CameraShake::Channel(std::uint32_t channel) const {
    // Six inputs per seed: seed 0 uses 1 to 6, seed 1 uses 7 to 12, so neighbours share none.
    const std::uint32_t seed = Hash(static_cast<std::uint32_t>(_seed) * 6U + channel + 1U);
    // Each channel runs at its own phase, so they do not all pass through 0 together.
    const double phase = static_cast<double>(seed >> 16) / 65536.0;
    return GradientNoise(seed, _noiseTime + phase);
}

Vector3 CameraShake::CurrentOffset() const {
    const float intensity = Intensity();
    if (intensity <= 0.0f) {
        return Vector3(0.0f);
    }
    return Vector3(_maxOffset.x * Channel(0), _maxOffset.y * Channel(1), _maxOffset.z * Channel(2)) *
           intensity;
}

Vector3 CameraShake::CurrentAngles() const {
    const float intensity = Intensity();
    if (intensity <= 0.0f) {
        return Vector3(0.0f);
    }
    return Vector3(_maxAngle.x * Channel(3), _maxAngle.y * Channel(4), _maxAngle.z * Channel(5)) * intensity;
}

Quaternion CameraShake::CurrentRotation() const {
    if (Intensity() <= 0.0f) {
        return Math::Identity();
    }
    return Math::Euler(CurrentAngles());
}

} // namespace Platform
