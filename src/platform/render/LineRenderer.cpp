/*
 * Turns a list of points into a camera-facing or flat triangle strip, two vertices per point.
 * Setters only change the stored points and look; BuildStrip does the geometry from scratch on
 * each call, first placing the points in the world and measuring the line, then widening it. Its
 * scratch vectors are members, so their memory is reused between calls.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace Platform {

namespace {

// The limit is on the squared length, so vectors of about 1e-6 or shorter give the fallback
// instead of a division by nearly zero.
Vector3 NormalizedOr(const Vector3& v, const Vector3& fallback) {
    const float length2 = glm::dot(v, v);
    return length2 > 1e-12f ? v / std::sqrt(length2) : fallback;
}

} // namespace

// Existing points up to the new count are kept; a negative count empties the line.
void LineRenderer::SetPositionCount(int count) {
    _positions.resize(static_cast<std::size_t>(std::max(0, count)), Vector3(0.0f));
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    _positions.assign(positions.begin(), positions.end());
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= PositionCount()) {
        Log::ErrorFormat("LineRenderer on '{}': SetPosition({}) with {} positions", GetGameObject().Name(),
                         index, PositionCount());
        return;
    }
    _positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // Unlike SetPosition, a bad index is not logged and reads as the origin.
    if (index < 0 || index >= PositionCount()) {
        return Vector3(0.0f);
    }
    return _positions[static_cast<std::size_t>(index)];
}

Platform::Material* LineRenderer::GetMaterial() {
    // The copy counts only while the line still draws with it. After SetSharedMaterial picks
    // another material, the next call copies that one and destroys the old copy, so earlier
    // pointers from here must not be kept.
    if (_own != nullptr && _material.Get() == _own.get()) {
        return _own.get();
    }
    _own = _material ? Platform::Material::CopyOf(*_material)
                     : std::make_unique<Platform::Material>(MaterialShader::Unlit);
    _material = _own.get();
    return _own.get();
}

// The returned span views `_strip` and holds only until the next call.
std::span<const ColorVertex> LineRenderer::BuildStrip(const Vector3& eye) {
    const std::size_t count = _positions.size();
    if (count < 2) {
        return {};
    }
    _world.resize(count);
    _strip.resize(count * 2);
    const Transform& transform = GetTransform();
    const Matrix4x4 toWorld = transform.LocalToWorldMatrix();
    // The whole length must be known before the second loop can turn distance into a fraction.
    float total = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        _world[i] = _useWorldSpace ? _positions[i] : Vector3(toWorld * Vector4(_positions[i], 1.0f));
        if (i > 0) {
            total += glm::length(_world[i] - _world[i - 1]);
        }
    }
    const Vector3 facing = NormalizedOr(transform.Forward(), Math::Forward);
    float along = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            along += glm::length(_world[i] - _world[i - 1]);
        }
        // With points at distances 0, 3 and 10, the middle one gets 0.3. If all points coincide,
        // the index takes over: three points give 0, 0.5 and 1.
        const float t = total > 0.0f ? along / total : static_cast<float>(i) / static_cast<float>(count - 1);
        const Vector3& p = _world[i];
        // Inner points take the direction between their two neighbours, which smooths corners; the
        // ends use their single segment.
        const Vector3 tangent =
            NormalizedOr(_world[std::min(i + 1, count - 1)] - _world[i > 0 ? i - 1 : 0], Math::Forward);
        const Vector3 normal =
            _alignment == LineAlignment::TransformZ ? facing : NormalizedOr(eye - p, facing);
        // A line running straight along the normal has no cross product, so the transform's right
        // axis sets the side.
        const Vector3 side =
            NormalizedOr(glm::cross(normal, tangent), NormalizedOr(transform.Right(), Math::Right));
        const float half = 0.5f * Math::Lerp(_startWidth, _endWidth, t);
        const Vector4 color = _startColor + (_endColor - _startColor) * t;
        // The first texture coordinate is distance in world units, not a fraction, so a pattern
        // keeps its size when the line grows.
        _strip[2 * i] = ColorVertex{p - side * half, color, Vector2(along, 0.0f)};
        _strip[2 * i + 1] = ColorVertex{p + side * half, color, Vector2(along, 1.0f)};
    }
    return _strip;
}

} // namespace Platform
