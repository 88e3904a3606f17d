#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

namespace Platform {
class MeshRenderer;
}

namespace Quorvane {

// A prop that turns into its wrecked look the first time a vehicle hits it: an optional burst at
// the contact, its whole look hidden and the wreck shown. Once only: it disables itself.
class SwitchObjectsOnCollision final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

protected:
    void OnCollisionEnter(const Platform::Collision& collision) override;

private:
    Platform::Ref<Platform::GameObject> _explosionParticle;
    bool _spawnParticle = false;
    bool _attackParticleToCar = false;
    std::vector<Platform::Ref<Platform::MeshRenderer>> _disable;
    std::vector<Platform::Ref<Platform::GameObject>> _disableObjects;
    std::vector<Platform::Ref<Platform::GameObject>> _enable;
};

} // namespace Quorvane
