#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace Platform {

class UiPainter;

// Something drawn in its object's rectangle: here a plain coloured rectangle, the base of images
// and texts. A raycast target catches pointers that land on its rectangle (whatever its colour,
// fully transparent included); one that is not lets them through to what lies below.
//
// The colour drawn is the designer's colour times a tint that controls set for their states
// (pressed, disabled) without touching the designer's colour.
class Graphic : public Behaviour {
public:
    Graphic() = default;
    ~Graphic() override;

    void Fields(FieldVisitor& v) override;

    // Red, green, blue, alpha, each 0..1.
    const Vector4& Color() const { return _color; }
    void SetColor(const Vector4& color) { _color = color; }
    const Vector4& Tint() const { return _tint; }
    void SetTint(const Vector4& tint) { _tint = tint; }
    Vector4 TintedColor() const { return _color * _tint; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    // A raycast target that is active and enabled.
    bool CatchesPointers() const { return _raycastTarget && IsActiveAndEnabled(); }

    // Draws the graphic into its rectangle; the painter knows the rectangle, the canvas scale and
    // the group opacity. The plain graphic fills its rectangle.
    virtual void Paint(UiPainter& painter);

private:
    Vector4 _color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 _tint{1.0f, 1.0f, 1.0f, 1.0f};
    bool _raycastTarget = true;
};

} // namespace Platform
