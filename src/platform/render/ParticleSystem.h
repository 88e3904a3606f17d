#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/EnumInfo.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleCurve.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

class FieldVisitor;

// Where particles start. Cone: on a disc of `_shapeRadius` across the object's +z, flying out within
// `_shapeAngle` degrees of +z. Sphere: inside a ball of `_shapeRadius`, flying straight out.
enum class ParticleShape { Cone, Sphere };

template <>
struct EnumInfo<ParticleShape> {
    static constexpr std::array entries{EnumEntry{0, "Cone"}, EnumEntry{1, "Sphere"}};
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

template <>
struct EnumInfo<ParticleStopBehavior> {
    static constexpr std::array entries{EnumEntry{0, "StopEmitting"}, EnumEntry{1, "StopEmittingAndClear"}};
};

// A number of particles all at once, `time` seconds into each emission cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;

    template <class V>
    void Fields(V& v) {
        v("_time", time);
        v("_count", count);
    }
};

// A particle effect: emits `_emissionRate` particles per second (and its bursts) for `_duration`
// seconds, or for ever when looping, each living `_lifetime` seconds. A particle starts at the
// shape with `_startSpeed` x the start speed multiplier, `_startColor` and `_startSize`; gravity
// times `_gravityModifier` pulls it; its speed follows the velocity curve times its multiplier and
// its size the size curve times its multiplier. Particles live in world space. Stop ends emission
// at once while the live particles run out their lifetime. The same seed gives the same particles.
// Drawn as camera-facing quads with the material (none: soft transparent discs).
class ParticleSystem : public Behaviour {
public:
    struct Particle {
        Vector3 position{0.0f};
        Vector3 velocity{0.0f}; // before the velocity curve
        Vector4 color{1.0f};
        float size = 1.0f; // start size
        float age = 0.0f;
        float lifetime = 1.0f;
        float Life() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
    };

    void Fields(FieldVisitor& v) override;

    // Starts (again) from the beginning; with children, every particle system below it too.
    void Play(bool withChildren = true);
    // Stops emitting; IsPlaying turns false now, IsAlive once the last particle has died (at once
    // with StopEmittingAndClear).
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    // Plays or stops to match `playing`; true when that started or stopped it. For effects that
    // follow a condition each frame.
    bool SetPlaying(bool playing);

    // Emitting, or a finished emission whose particles are still alive.
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    bool IsStopped() const { return !_playing && _particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    bool IsAlive() const { return _emitting || !_particles.empty(); }
    std::span<const Particle> Particles() const { return _particles; }
    // What a particle shows now: its size and its velocity with the curves applied.
    float CurrentSize(const Particle& particle) const;
    Vector3 CurrentVelocity(const Particle& particle) const;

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
    std::vector<ParticleBurst>& Bursts() { return _bursts; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    int MaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count);
    std::uint32_t Seed() const { return static_cast<std::uint32_t>(_seed); }
    // Takes effect at the next Play.
    void SetSeed(std::uint32_t seed) { _seed = static_cast<int>(seed); }

    float StartSpeed() const { return _startSpeed; }
    void SetStartSpeed(float speed) { _startSpeed = speed; }
    float StartSpeedMultiplier() const { return _startSpeedMultiplier; }
    void SetStartSpeedMultiplier(float multiplier) { _startSpeedMultiplier = multiplier; }
    const Vector4& StartColor() const { return _startColor; }
    void SetStartColor(const Vector4& color) { _startColor = color; }
    float StartSize() const { return _startSize; }
    void SetStartSize(float size) { _startSize = size; }
    float GravityModifier() const { return _gravityModifier; }
    void SetGravityModifier(float modifier) { _gravityModifier = modifier; }
    ParticleShape Shape() const { return _shape; }
    void SetShape(ParticleShape shape) { _shape = shape; }
    float ShapeAngle() const { return _shapeAngle; }
    void SetShapeAngle(float degrees) { _shapeAngle = degrees; }
    float ShapeRadius() const { return _shapeRadius; }
    void SetShapeRadius(float radius) { _shapeRadius = radius; }

    const ParticleCurve& SizeOverLifetime() const { return _sizeOverLifetime; }
    void SetSizeOverLifetime(ParticleCurve curve) { _sizeOverLifetime = std::move(curve); }
    float SizeOverLifetimeMultiplier() const { return _sizeMultiplier; }
    void SetSizeOverLifetimeMultiplier(float multiplier) { _sizeMultiplier = multiplier; }
    const ParticleCurve& VelocityOverLifetime() const { return _velocityOverLifetime; }
    void SetVelocityOverLifetime(ParticleCurve curve) { _velocityOverLifetime = std::move(curve); }
    float VelocityOverLifetimeSpeedMultiplier() const { return _speedMultiplier; }
    void SetVelocityOverLifetimeSpeedMultiplier(float multiplier) { _speedMultiplier = multiplier; }

    Platform::Material* SharedMaterial() const { return _material.Get(); }
    void SetSharedMaterial(Platform::Material* material) { _material = material; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void PlaySelf();
    void Emit(int count);
    float NextRandom(); // 0..1
    template <class F>
    void ForEachChildSystem(F&& f);

    float _duration = 5.0f;
    bool _loop = true;
    float _lifetime = 5.0f;
    float _emissionRate = 10.0f;
    std::vector<ParticleBurst> _bursts;
    bool _playOnAwake = true;
    int _maxParticles = 1000;
    int _seed = 1;
    float _startSpeed = 5.0f;
    float _startSpeedMultiplier = 1.0f;
    Vector4 _startColor{1.0f};
    float _startSize = 1.0f;
    float _gravityModifier = 0.0f;
    ParticleShape _shape = ParticleShape::Cone;
    float _shapeAngle = 25.0f;
    float _shapeRadius = 1.0f;
    ParticleCurve _sizeOverLifetime;
    float _sizeMultiplier = 1.0f;
    ParticleCurve _velocityOverLifetime;
    float _speedMultiplier = 1.0f;
    Ref<Platform::Material> _material;

    bool _playing = false;
    bool _emitting = false;
    double _time = 0.0;            // seconds since Play
    double _emitAccumulator = 0.0; // fractional particles owed
    std::uint32_t _random = 1;
    std::vector<Particle> _particles; // capacity _maxParticles: emitting never allocates
};

} // namespace Platform
