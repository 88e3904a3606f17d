#pragma once

#include "platform/core/Behaviour.h"

#include <vector>

namespace Platform {

class FieldVisitor;

// A particle effect: emits `_emissionRate` particles per second for `_duration` seconds (or for
// ever when looping), each living `_lifetime` seconds. Stop ends emission at once while the live
// particles run out their lifetime. Stepped with the frame's game time.
class ParticleSystem : public Behaviour {
public:
    void Fields(FieldVisitor& v) override;

    void Play();
    // Stops emitting; IsPlaying turns false now, IsAlive once the last particle has died.
    void Stop();
    // Removes every live particle.
    void Clear();

    // Emitting, or a finished emission whose particles are still alive.
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    bool IsAlive() const { return _emitting || !_particles.empty(); }

    // Advances the effect by a time step (Update does this with the frame's delta time).
    void Simulate(float deltaTime);

    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    float Lifetime() const { return _lifetime; }
    void SetLifetime(float seconds) { _lifetime = seconds; }
    float EmissionRate() const { return _emissionRate; }
    void SetEmissionRate(float perSecond) { _emissionRate = perSecond; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    int MaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float _duration = 5.0f;
    bool _loop = true;
    float _lifetime = 5.0f;
    float _emissionRate = 10.0f;
    bool _playOnAwake = true;
    int _maxParticles = 1000;

    bool _playing = false;
    bool _emitting = false;
    double _time = 0.0;            // seconds since Play
    double _emitAccumulator = 0.0; // fractional particles owed
    std::vector<float> _particles; // remaining lifetime of each live particle
};

} // namespace Platform
