#pragma once

#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"

#include <cstdint>
#include <vector>

namespace Platform {

// Positions and triangles of a built-in mesh (see PrimitiveType for sizes). Faces are finely
// subdivided so the world bend, which moves vertices, curves long road pieces smoothly instead
// of only at their corners. Normals come from the screen-space slope of the surface (flat shading).
struct PrimitiveMesh {
    std::vector<Vector3> positions;
    std::vector<std::uint32_t> indices;

    static PrimitiveMesh Build(PrimitiveType type);
};

} // namespace Platform
