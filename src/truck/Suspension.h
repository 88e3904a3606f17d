#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Platform {
class Transform;
}

namespace Quorvane {

// A strut stretched between two points after every per-frame update: it faces from _source to
// _target, sits half-way between them and is as long (local z scale) as they are apart, _xyScale
// thick. Does nothing until both points are set.
class Suspension final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

protected:
    void LateUpdate() override;

private:
    // Designer.
    Platform::Ref<Platform::Transform> _source;
    Platform::Ref<Platform::Transform> _target;
    float _xyScale = 1.0f;
    bool _rotate = true;
    bool _moveToCenter = true;
    bool _scale = true;
};

} // namespace Quorvane
