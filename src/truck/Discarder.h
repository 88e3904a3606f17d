#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"

namespace Quorvane {

// An obstacle that knocks what hits it away: an impulse along its own bounce direction plus a
// level push away from its force point; a traffic car it hits stops driving.
class Discarder final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

protected:
    void OnCollisionEnter(const Platform::Collision& collision) override;

private:
    Platform::Ref<Platform::Transform> _forcePoint;
    Platform::Vector3 _bounceDirection{0.0f};
    float _bouncePower = 0.0f;
};

} // namespace Quorvane
