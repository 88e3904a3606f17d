#include "platform/render/ParticleSystem.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace Platform {

void ParticleSystem::Fields(FieldVisitor& v) {
    v("_duration", _duration);
    v("_loop", _loop);
    v("_lifetime", _lifetime);
    v("_emissionRate", _emissionRate);
    v("_playOnAwake", _playOnAwake);
    v("_maxParticles", _maxParticles);
}

void ParticleSystem::SetMaxParticles(int count) {
    _maxParticles = std::max(0, count);
    if (static_cast<int>(_particles.size()) > _maxParticles) {
        _particles.resize(static_cast<std::size_t>(_maxParticles));
    }
}

void ParticleSystem::Play() {
    // The buffer is sized once so that emitting never allocates.
    _particles.reserve(static_cast<std::size_t>(std::max(0, _maxParticles)));
    _playing = true;
    _emitting = true;
    _time = 0.0;
    _emitAccumulator = 0.0;
}

void ParticleSystem::Stop() {
    _playing = false;
    _emitting = false;
}

void ParticleSystem::Clear() {
    _particles.clear();
}

void ParticleSystem::OnEnable() {
    if (_playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Simulate(float deltaTime) {
    if (deltaTime <= 0.0f) {
        return;
    }
    for (float& remaining : _particles) {
        remaining -= deltaTime;
    }
    std::erase_if(_particles, [](float remaining) { return remaining <= 0.0f; });

    if (_emitting) {
        const double step = deltaTime;
        double emitTime = step;
        if (!_loop) {
            emitTime = std::clamp(static_cast<double>(_duration) - _time, 0.0, step);
        }
        _time += step;
        _emitAccumulator += static_cast<double>(std::max(0.0f, _emissionRate)) * emitTime;
        // Frame steps add up with rounding: 20/s over 0.02 s steps must give one particle every
        // other step, and a 0.5 s emission must end on its 25th step.
        constexpr double Tolerance = 1e-4;
        while (_emitAccumulator + Tolerance >= 1.0) {
            _emitAccumulator -= 1.0;
            if (_lifetime > 0.0f && static_cast<int>(_particles.size()) < _maxParticles) {
                _particles.push_back(_lifetime);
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
