#pragma once

#include "platform/core/EnumInfo.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ISpriteSource.h"
#include "platform/ui/Rect.h"

#include <string>
#include <string_view>

namespace Platform {

// A graphic drawn as a shape or a picture in its rectangle, whole or partly filled (bars,
// countdown rings). The sprite "" is the plain rectangle; "Circle", "RoundedRect" and "Ring" are
// drawn shapes; any other name is a picture file under assets/sprites, looked up in the sprite
// source (a plain rectangle where there is none, e.g. headless).
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.
    static constexpr const char* CircleSprite = "Circle";
    static constexpr const char* RoundedRectSprite = "RoundedRect";
    static constexpr const char* RingSprite = "Ring";

    Image() = default;
    ~Image() override;

    void Fields(FieldVisitor& v) override;
    void Paint(UiPainter& painter) override;

    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string_view sprite);
    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }
    // Corner radius of "RoundedRect" and line width of "Ring", in canvas units.
    float ShapeSize() const { return _shapeSize; }
    void SetShapeSize(float size) { _shapeSize = size; }

protected:
    void Awake() override;

private:
    enum class Shape { Rect, Circle, RoundedRect, Ring, Picture };

    void Resolve(ISpriteSource* sources);
    void PaintRadial(UiPainter& painter, const Rect& rect, const Vector4& color) const;

    std::string _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
    bool _preserveAspect = false;
    float _shapeSize = 16.0f;

    // The sprite's name is looked up once per name and source, not every frame.
    bool _resolved = false;
    ISpriteSource* _resolvedSource = nullptr;
    Shape _shape = Shape::Rect;
    ISpriteSource::Sprite _picture{};
};

} // namespace Platform

template <>
struct Platform::EnumInfo<Platform::Image::Type> {
    static constexpr std::array entries{EnumEntry{0, "Simple"}, EnumEntry{1, "Filled"}};
};

template <>
struct Platform::EnumInfo<Platform::Image::FillMethod> {
    static constexpr std::array entries{EnumEntry{0, "Horizontal"}, EnumEntry{1, "Vertical"},
                                        EnumEntry{2, "Radial360"}};
};
