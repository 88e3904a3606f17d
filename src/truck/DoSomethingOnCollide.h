#pragma once

#include "platform/core/Behaviour.h"

#include <string>

namespace Platform {
class Transform;
}

namespace Quorvane {

// A designer's collision reaction: a collision entering this object counts when the other object
// is on a layer of _layerMask and the impulse is at least _minCollisionImpulse; each counting
// collision (only the first with _singleCollision) goes to HandleCollision.
class DoSomethingOnCollide : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    // The names of the transform and its ancestors, from the root down, joined by "/".
    static std::string GetTransformPath(const Platform::Transform& transform);

    int LayerMask() const { return _layerMask; }
    float MinCollisionImpulse() const { return _minCollisionImpulse; }
    bool SingleCollision() const { return _singleCollision; }
    bool Collided() const { return _collided; }

protected:
    void OnCollisionEnter(const Platform::Collision& collision) override;
    virtual void HandleCollision(const Platform::Collision& collision) = 0;

private:
    // Designer.
    int _layerMask = 0;
    float _minCollisionImpulse = 0.0f;
    bool _singleCollision = true;
    bool _logImpulse = false;

    bool _collided = false;
};

} // namespace Quorvane
