#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace Platform {
class Transform;
}

namespace Quorvane {

// Keeps its object at a fixed world offset from `_target`, after every frame's movement.
class ForwardTo final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    void SetTarget(Platform::Transform* target) { _target = target; }
    void SetOffset(const Platform::Vector3& offset) { _offset = offset; }

protected:
    void LateUpdate() override;

private:
    Platform::Ref<Platform::Transform> _target;
    Platform::Vector3 _offset{0.0f};
};

} // namespace Quorvane
