#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/EnumInfo.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/render/ColorVertex.h"
#include "platform/render/Material.h"

#include <array>
#include <span>
#include <vector>

namespace Platform {

// View: the strip turns its face to the camera. TransformZ: the strip lies flat, facing along its
// transform's z axis (a trail on the road: rotate the object so its z points up).
enum class LineAlignment { View, TransformZ };

template <>
struct EnumInfo<LineAlignment> {
    static constexpr std::array entries{EnumEntry{0, "View"}, EnumEntry{1, "TransformZ"}};
};

// A polyline drawn as a ribbon: width and colour run from start to end along its length. Points are
// world positions, or local to the object when `_useWorldSpace` is off. The material (none: unlit
// white) draws it; a Scrolling material's "_Offset".x moves its stripes along the line. The strip's
// vertex buffer is kept between frames and grows only with the point count.
class LineRenderer final : public Behaviour {
public:
    void Fields(FieldVisitor& v) override {
        v("_positions", _positions);
        v("_useWorldSpace", _useWorldSpace);
        v("_startWidth", _startWidth);
        v("_endWidth", _endWidth);
        v("_startColor", _startColor);
        v("_endColor", _endColor);
        v("_alignment", _alignment);
        v("_material", _material);
    }

    int PositionCount() const { return static_cast<int>(_positions.size()); }
    // New points are at the origin.
    void SetPositionCount(int count);
    // Takes as many points as given (the count follows).
    void SetPositions(std::span<const Vector3> positions);
    // Out of range: logged and ignored.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;

    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }
    float StartWidth() const { return _startWidth; }
    void SetStartWidth(float width) { _startWidth = width; }
    float EndWidth() const { return _endWidth; }
    void SetEndWidth(float width) { _endWidth = width; }
    void SetWidth(float start, float end) {
        _startWidth = start;
        _endWidth = end;
    }
    const Vector4& StartColor() const { return _startColor; }
    void SetStartColor(const Vector4& color) { _startColor = color; }
    const Vector4& EndColor() const { return _endColor; }
    void SetEndColor(const Vector4& color) { _endColor = color; }
    LineAlignment Alignment() const { return _alignment; }
    void SetAlignment(LineAlignment alignment) { _alignment = alignment; }

    Platform::Material* SharedMaterial() const { return _material.Get(); }
    void SetSharedMaterial(Platform::Material* material) { _material = material; }
    // The line's own copy of its material, made on the first call (see MeshRenderer::GetMaterial).
    Platform::Material* GetMaterial();

    // Builds the strip for an eye position: two vertices per point (left, right), in world space.
    // Fewer than two points build nothing.
    std::span<const ColorVertex> BuildStrip(const Vector3& eye);

private:
    std::vector<Vector3> _positions;
    bool _useWorldSpace = true;
    float _startWidth = 1.0f;
    float _endWidth = 1.0f;
    Vector4 _startColor{1.0f};
    Vector4 _endColor{1.0f};
    LineAlignment _alignment = LineAlignment::View;
    Ref<Platform::Material> _material;

    std::unique_ptr<Platform::Material> _own;
    std::vector<ColorVertex> _strip;
    std::vector<Vector3> _world;
};

} // namespace Platform
