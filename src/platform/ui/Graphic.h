#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace Platform {

// Something drawn in its object's rectangle: here a plain coloured rectangle, later the base of
// images and texts. A raycast target catches pointers that land on its rectangle (whatever its
// colour, fully transparent included); one that is not lets them through to what lies below.
class Graphic : public Behaviour {
public:
    Graphic() = default;
    ~Graphic() override;

    void Fields(FieldVisitor& v) override;

    // Red, green, blue, alpha, each 0..1.
    const Vector4& Color() const { return _color; }
    void SetColor(const Vector4& color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    // A raycast target that is active and enabled.
    bool CatchesPointers() const { return _raycastTarget && IsActiveAndEnabled(); }

private:
    Vector4 _color{1.0f, 1.0f, 1.0f, 1.0f};
    bool _raycastTarget = true;
};

} // namespace Platform
