#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "util/TweenScaleFunc.h"

#include <vector>

namespace Platform {
class MeshRenderer;
}

namespace Quorvane {

// A prop that dissolves away after the first hit from a masked layer: after `_delay` its renderers'
// own materials run "_Dissolve" from 0 to 1 over `_duration`, then `_root` is destroyed.
class DissolveHideOnCollision final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    bool Collided() const { return _collided; }

protected:
    void OnCollisionEnter(const Platform::Collision& collision) override;

private:
    Platform::Routine Dissolve();
    void SetDissolve(float value);

    Platform::Ref<Platform::GameObject> _root;
    std::vector<Platform::Ref<Platform::MeshRenderer>> _renderers;
    int _collisionMask = 0;
    float _delay = 0.0f;
    float _duration = 1.0f;
    TweenScaleFunc _func = TweenScaleFunc::Linear;
    FuncEase _ease = FuncEase::EaseInOut;

    bool _collided = false;
};

} // namespace Quorvane
