#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"

namespace Quorvane {

// Removes a one-shot effect's object once the effect has stopped (and, with _waitLastParticle,
// once its last particle has died).
class DestroyOnParticleFinish final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    // Authoring: picks the first particle effect on the object or below when none is set.
    void Reset();
    void OnValidate() override;

    void SetParticle(Platform::ParticleSystem* particle) { _particle = particle; }
    void SetWaitLastParticle(bool wait) { _waitLastParticle = wait; }

protected:
    void FixedUpdate() override;

private:
    void WarnIfMissing() const;

    Platform::Ref<Platform::ParticleSystem> _particle;
    bool _waitLastParticle = false;
};

} // namespace Quorvane
