#include "platform/render/ParticleSystem.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
constexpr Vector3 Gravity{0.0f, -9.81f, 0.0f};
constexpr float Pi = 3.14159265358979f;
} // namespace

void ParticleSystem::Fields(FieldVisitor& v) {
    v("_duration", _duration);
    v("_loop", _loop);
    v("_lifetime", _lifetime);
    v("_emissionRate", _emissionRate);
    v("_bursts", _bursts);
    v("_playOnAwake", _playOnAwake);
    v("_maxParticles", _maxParticles);
    v("_seed", _seed);
    v("_startSpeed", _startSpeed);
    v("_startSpeedMultiplier", _startSpeedMultiplier);
    v("_startColor", _startColor);
    v("_startSize", _startSize);
    v("_gravityModifier", _gravityModifier);
    v("_shape", _shape);
    v("_shapeAngle", _shapeAngle);
    v("_shapeRadius", _shapeRadius);
    v("_sizeOverLifetime", _sizeOverLifetime);
    v("_sizeOverLifetimeMultiplier", _sizeMultiplier);
    v("_velocityOverLifetime", _velocityOverLifetime);
    v("_velocityOverLifetimeSpeedMultiplier", _speedMultiplier);
    v("_material", _material);
}

void ParticleSystem::SetMaxParticles(int count) {
    _maxParticles = std::max(0, count);
    if (static_cast<int>(_particles.size()) > _maxParticles) {
        _particles.resize(static_cast<std::size_t>(_maxParticles));
    }
}

template <class F>
void ParticleSystem::ForEachChildSystem(F&& f) {
    // Depth first below this object; the system itself is not included.
    std::vector<Transform*> stack(GetTransform().Children().begin(), GetTransform().Children().end());
    while (!stack.empty()) {
        Transform* transform = stack.back();
        stack.pop_back();
        GameObject& object = transform->GetGameObject();
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            if (auto* system = dynamic_cast<ParticleSystem*>(&object.GetComponentAt(i));
                system != nullptr && !system->IsDestroying()) {
                f(*system);
            }
        }
        stack.insert(stack.end(), transform->Children().begin(), transform->Children().end());
    }
}

void ParticleSystem::PlaySelf() {
    // The buffer is sized once so that emitting never allocates.
    _particles.reserve(static_cast<std::size_t>(std::max(0, _maxParticles)));
    _playing = true;
    _emitting = true;
    _time = 0.0;
    _emitAccumulator = 0.0;
    _random = static_cast<std::uint32_t>(_seed) * 2654435761U + 0x9E3779B9U;
    if (_random == 0) {
        _random = 1;
    }
}

void ParticleSystem::Play(bool withChildren) {
    PlaySelf();
    if (withChildren) {
        ForEachChildSystem([](ParticleSystem& child) { child.PlaySelf(); });
    }
}

bool ParticleSystem::SetPlaying(bool playing) {
    if (playing == _playing) {
        return false;
    }
    if (playing) {
        Play();
    } else {
        Stop();
    }
    return true;
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    _playing = false;
    _emitting = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
        _particles.clear();
    }
    if (withChildren) {
        ForEachChildSystem([behavior](ParticleSystem& child) { child.Stop(false, behavior); });
    }
}

void ParticleSystem::Clear(bool withChildren) {
    _particles.clear();
    if (withChildren) {
        ForEachChildSystem([](ParticleSystem& child) { child._particles.clear(); });
    }
}

void ParticleSystem::OnEnable() {
    if (_playOnAwake) {
        PlaySelf();
    }
}

void ParticleSystem::OnDisable() {
    Stop(false);
    Clear(false);
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

float ParticleSystem::NextRandom() {
    // xorshift32: each system draws from its own sequence, untouched by anything else in the game.
    _random ^= _random << 13U;
    _random ^= _random >> 17U;
    _random ^= _random << 5U;
    return static_cast<float>(_random >> 8U) * (1.0f / 16777216.0f);
}

float ParticleSystem::CurrentSize(const Particle& particle) const {
    return particle.size * _sizeOverLifetime.Evaluate(particle.Life()) * _sizeMultiplier;
}

Vector3 ParticleSystem::CurrentVelocity(const Particle& particle) const {
    return particle.velocity * (_velocityOverLifetime.Evaluate(particle.Life()) * _speedMultiplier);
}

void ParticleSystem::Emit(int count) {
    const Transform& transform = GetTransform();
    const Vector3 origin = transform.Position();
    const Quaternion rotation = transform.Rotation();
    for (int n = 0; n < count && static_cast<int>(_particles.size()) < _maxParticles; ++n) {
        Vector3 offset;
        Vector3 direction;
        if (_shape == ParticleShape::Sphere) {
            // A uniform direction, then a radius that fills the ball evenly.
            const float z = 2.0f * NextRandom() - 1.0f;
            const float a = 2.0f * Pi * NextRandom();
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = Vector3(r * std::cos(a), r * std::sin(a), z);
            offset = direction * (_shapeRadius * std::cbrt(NextRandom()));
        } else {
            const float a = 2.0f * Pi * NextRandom();
            const float d = std::sqrt(NextRandom());
            const Vector2 disc(std::cos(a) * d, std::sin(a) * d);
            offset = rotation * Vector3(disc.x * _shapeRadius, disc.y * _shapeRadius, 0.0f);
            // Particles from the rim fly out at the full angle, those from the centre straight ahead.
            const float spread = std::tan(Math::Clamp(_shapeAngle, 0.0f, 89.0f) * Pi / 180.0f);
            direction = rotation * glm::normalize(Vector3(disc.x * spread, disc.y * spread, 1.0f));
        }
        Particle& particle = _particles.emplace_back();
        particle.position = origin + offset;
        particle.velocity = direction * (_startSpeed * _startSpeedMultiplier);
        particle.color = _startColor;
        particle.size = _startSize;
        particle.age = 0.0f;
        particle.lifetime = _lifetime;
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    if (deltaTime <= 0.0f) {
        return;
    }
    const Vector3 pull = Gravity * (_gravityModifier * deltaTime);
    for (Particle& particle : _particles) {
        particle.age += deltaTime;
        particle.velocity += pull;
        particle.position += CurrentVelocity(particle) * deltaTime;
    }
    // Frame steps add up with rounding: a particle of lifetime 1 s must die on the 50th 0.02 s step.
    constexpr float AgeTolerance = 1e-4f;
    std::erase_if(_particles,
                  [](const Particle& particle) { return particle.age + AgeTolerance >= particle.lifetime; });

    if (_emitting) {
        const double step = deltaTime;
        double emitTime = step;
        if (!_loop) {
            emitTime = std::clamp(static_cast<double>(_duration) - _time, 0.0, step);
        }
        const double before = _time;
        _time += step;
        // Bursts whose time falls in (before, now] of the cycle; a burst at 0 fires on the first step.
        if (!_bursts.empty() && _duration > 0.0f && _lifetime > 0.0f) {
            const double cycle = _duration;
            // The same tolerance on both ends, so a burst due on a step boundary fires exactly once.
            constexpr double Due = 1e-6;
            for (const ParticleBurst& burst : _bursts) {
                const double t = burst.time;
                // The first cycle k whose burst time t + k * cycle is still ahead of `before`.
                double first = std::floor((before + Due - t) / cycle) + 1.0;
                if (before == 0.0 && t <= 0.0) {
                    first = 0.0;
                }
                for (double k = std::max(0.0, first); t + k * cycle <= _time + Due; k += 1.0) {
                    if (!_loop && k > 0.0) {
                        break;
                    }
                    Emit(burst.count);
                }
            }
        }
        _emitAccumulator += static_cast<double>(std::max(0.0f, _emissionRate)) * emitTime;
        // 20/s over 0.02 s steps must give one particle every other step, and a 0.5 s emission must
        // end on its 25th step.
        constexpr double Tolerance = 1e-4;
        while (_emitAccumulator + Tolerance >= 1.0) {
            _emitAccumulator -= 1.0;
            if (_lifetime > 0.0f) {
                Emit(1);
            }
        }
        if (!_loop && _time + Tolerance >= static_cast<double>(_duration)) {
            _emitting = false;
        }
    }
    // A finished emission keeps playing until its last particle is gone.
    if (_playing && !_emitting && _particles.empty()) {
        _playing = false;
    }
}

} // namespace Platform
