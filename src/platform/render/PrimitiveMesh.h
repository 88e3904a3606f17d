#pragma once

#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"

#include <cstdint>
#include <vector>

namespace Platform {

// Positions and triangles of a built-in mesh (see PrimitiveType for sizes). At the finest detail
// faces are finely subdivided so the world bend, which moves vertices, curves long road pieces
// smoothly instead of only at their corners; coarser details cut the flat faces (and a cylinder's
// length) into fewer cells for objects too small for the bend to curve. The software renderer's
// cost grows with the triangles, so a small box drawn at the finest detail wastes ~250 times the
// work. Round surfaces keep their segments at every detail. Normals come from the screen-space slope
// of the surface (flat shading).
struct PrimitiveMesh {
    static constexpr int DetailLevels = 5;
    static constexpr int Finest = DetailLevels - 1;

    std::vector<Vector3> positions;
    std::vector<std::uint32_t> indices;

    static PrimitiveMesh Build(PrimitiveType type, int detail = Finest);
    // Cells along each edge of a flat face (a cylinder's length) at a detail; 0 for a type whose
    // mesh is the same at every detail (spheres, capsules).
    static int Divisions(PrimitiveType type, int detail);
    // Half the size of the mesh's bounding box, centred on its object.
    static Vector3 Extent(PrimitiveType type);
};

} // namespace Platform
