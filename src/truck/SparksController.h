#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Quorvane {

// Sparks where the vehicle touches something on a masked layer: one copy of the effect at each
// contact point of a new contact.
class SparksController final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

protected:
    void OnCollisionEnter(const Platform::Collision& collision) override;

private:
    Platform::Ref<Platform::GameObject> _sparksEffect;
    int _collisionMask = 0;
};

} // namespace Quorvane
