/*
 * Polls the particle system on every fixed step and destroys this component's object once the
 * effect is over.
 */
#include "util/DestroyOnParticleFinish.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "util/ComponentExtensions.h"

namespace Quorvane {

void DestroyOnParticleFinish::Fields(Platform::FieldVisitor& v) {
    v("_particle", _particle);
    v("_waitLastParticle", _waitLastParticle);
}

void DestroyOnParticleFinish::Reset() {
    if (!_particle) {
        _particle = GetComponentInChildren<Platform::ParticleSystem>();
        WarnIfMissing();
    }
}

void DestroyOnParticleFinish::OnValidate() {
    WarnIfMissing();
}

void DestroyOnParticleFinish::WarnIfMissing() const {
    if (!_particle) {
        Platform::Log::Warning("Particle System is not attached to " + Name(), &GetGameObject());
    }
}

void DestroyOnParticleFinish::FixedUpdate() {
    // Without a particle system the object is never removed from here. An effect that is not
    // playing counts as stopped, even if it has not played yet.
    if (!_particle || _particle->IsPlaying()) {
        return;
    }
    // By default stopping is enough and remaining particles are not waited for; with
    // _waitLastParticle, IsAlive must be false too.
    if (!_waitLastParticle || !_particle->IsAlive()) {
        ComponentExtensions::DestroyGameObject(*this);
    }
}

} // namespace Quorvane
