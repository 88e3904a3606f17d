#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"
#include "util/TweenScaleFunc.h"

namespace Quorvane::Services {
class StatService;
}

namespace Quorvane {

// A background layer (far hills, a skyline) that sinks as the run goes on: `_verticalForce` above
// its rest height at the start, at rest at the finish, eased in by `_verticalScaleFunc`; the camera
// rig's yaw offset moves it sideways by up to `_horizontalForce` (0 in the game: the rig's offset
// stays 0).
class Parallax final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    // The layer's local position at a level progress (0..1) and a yaw offset.
    Platform::Vector3 Offset(float progress, float yawOffset) const;

protected:
    void Update() override;

private:
    float _verticalForce = 10.0f;
    TweenScaleFunc _verticalScaleFunc = TweenScaleFunc::Linear;
    float _horizontalForce = 0.0f;
    TweenScaleFunc _horizontalScaleFunc = TweenScaleFunc::Linear;
    const Services::StatService* _statService = nullptr;
};

} // namespace Quorvane
