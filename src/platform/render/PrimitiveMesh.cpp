/*
 * Builds the vertex and triangle lists of the built-in shapes. Build gets a cell count from
 * Divisions, then assembles the shape from two generators: flat faces come from AddGrid, round
 * shapes from a (radius, y) profile swept by AddRevolution. Both append to the same mesh and
 * offset their indices by the vertices already in it, so parts can follow one another. Extent
 * states the half sizes by hand and must change along with the dimensions in Build.
 */
#include "platform/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Cells along a face edge (a cylinder's length) from the coarsest detail to the finest.
constexpr int BoxDivisions[PrimitiveMesh::DetailLevels] = {1, 2, 4, 8, 16};
constexpr int PlaneDivisions[PrimitiveMesh::DetailLevels] = {1, 2, 5, 10, 20};
constexpr int CylinderDivisions[PrimitiveMesh::DetailLevels] = {1, 2, 4, 8, 8};
constexpr int RoundSegments = 20;
// An even count puts ring 6 on the equator, where the sphere reaches its full radius of 0.5.
constexpr int SphereRings = 12;

// The number the next vertex will get; read it before pushing a part's vertices.
std::uint32_t Index(const PrimitiveMesh& mesh) {
    return static_cast<std::uint32_t>(mesh.positions.size());
}

// A grid of (n + 1)^2 vertices from corner along u and v, as two triangles per cell.
void AddGrid(PrimitiveMesh& mesh, const Vector3& corner, const Vector3& u, const Vector3& v, int n) {
    const std::uint32_t first = Index(mesh);
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            // n must be at least 1, as in the tables, or this divides by zero. Dividing the index
            // rather than summing steps makes the last fraction exactly 1, so neighbouring faces
            // meet at their edges.
            const float s = static_cast<float>(i) / static_cast<float>(n);
            const float t = static_cast<float>(j) / static_cast<float>(n);
            mesh.positions.push_back(corner + s * u + t * v);
        }
    }
    const auto row = static_cast<std::uint32_t>(n + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(n); ++j) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(n); ++i) {
            // With n = 2 a row holds 3 vertices, so cell (1, 1) starts at first + 4 and, counted
            // from first, gives 4, 5, 8 and 4, 8, 7.
            const std::uint32_t a = first + j * row + i;
            mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
        }
    }
}

// A surface of revolution about y from a profile of (radius, y) points, closed by fans where the
// profile starts or ends off the axis.
void AddRevolution(PrimitiveMesh& mesh, const std::vector<Vector2>& profile) {
    const std::uint32_t first = Index(mesh);
    // One vertex more than there are segments: the last repeats the first one's place after the
    // full turn, so s + 1 never has to wrap round.
    const auto ring = static_cast<std::uint32_t>(RoundSegments + 1);
    for (const Vector2& point : profile) {
        for (int s = 0; s <= RoundSegments; ++s) {
            const float angle = 2.0f * Math::Pi * static_cast<float>(s) / static_cast<float>(RoundSegments);
            mesh.positions.emplace_back(point.x * std::cos(angle), point.y, point.x * std::sin(angle));
        }
    }
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(RoundSegments); ++s) {
            const std::uint32_t a = first + r * ring + s;
            mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + ring + 1, a, a + ring + 1, a + ring});
        }
    }
    // The fan shares the ring's vertices and adds only a centre, whose index has to be taken
    // before it is pushed.
    const auto cap = [&](std::uint32_t ringStart, float y) {
        const std::uint32_t centre = Index(mesh);
        mesh.positions.emplace_back(0.0f, y, 0.0f);
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(RoundSegments); ++s) {
            mesh.indices.insert(mesh.indices.end(), {centre, ringStart + s, ringStart + s + 1});
        }
    };
    if (profile.front().x > 0.0f) {
        cap(first, profile.front().y);
    }
    if (profile.back().x > 0.0f) {
        cap(first + static_cast<std::uint32_t>(profile.size() - 1) * ring, profile.back().y);
    }
}

void AddHemisphereProfile(std::vector<Vector2>& profile, float centreY, bool upper) {
    for (int r = 0; r <= SphereRings / 2; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(SphereRings / 2);
        // Both halves run upward in y: the lower goes from 90 degrees at its pole to 0 at its rim,
        // the upper from 0 to 90.
        const float angle = upper ? t * 0.5f * Math::Pi : (1.0f - t) * 0.5f * Math::Pi;
        const float y = upper ? 0.5f * std::sin(angle) : -0.5f * std::sin(angle);
        profile.emplace_back(0.5f * std::cos(angle), centreY + y);
    }
}

} // namespace

int PrimitiveMesh::Divisions(PrimitiveType type, int detail) {
    const auto level = static_cast<std::size_t>(std::clamp(detail, 0, Finest));
    switch (type) {
    case PrimitiveType::Box:
        return BoxDivisions[level];
    case PrimitiveType::Plane:
        return PlaneDivisions[level];
    case PrimitiveType::Cylinder:
        return CylinderDivisions[level];
    case PrimitiveType::Sphere:
    case PrimitiveType::Capsule:
    case PrimitiveType::Collider:
        break;
    }
    // Build never divides by this 0, because the cases of these types do not use n.
    return 0;
}

Vector3 PrimitiveMesh::Extent(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Box:
    case PrimitiveType::Sphere:
    case PrimitiveType::Collider:
        break;
    case PrimitiveType::Plane:
        return Vector3(5.0f, 0.0f, 5.0f);
    case PrimitiveType::Cylinder:
    case PrimitiveType::Capsule:
        return Vector3(0.5f, 1.0f, 0.5f);
    }
    return Vector3(0.5f);
}

PrimitiveMesh PrimitiveMesh::Build(PrimitiveType type, int detail) {
    PrimitiveMesh mesh;
    const int n = Divisions(type, detail);
    switch (type) {
    case PrimitiveType::Box: {
        const float h = 0.5f;
        // Opposite faces use the same u and v, so their triangles wind the same way and winding
        // does not tell outside from inside.
        AddGrid(mesh, {-h, -h, -h}, {1, 0, 0}, {0, 1, 0}, n); // -z
        AddGrid(mesh, {-h, -h, h}, {1, 0, 0}, {0, 1, 0}, n);  // +z
        AddGrid(mesh, {-h, -h, -h}, {0, 0, 1}, {0, 1, 0}, n); // -x
        AddGrid(mesh, {h, -h, -h}, {0, 0, 1}, {0, 1, 0}, n);  // +x
        AddGrid(mesh, {-h, -h, -h}, {1, 0, 0}, {0, 0, 1}, n); // -y
        AddGrid(mesh, {-h, h, -h}, {1, 0, 0}, {0, 0, 1}, n);  // +y
        break;
    }
    case PrimitiveType::Plane:
        AddGrid(mesh, {-5.0f, 0.0f, -5.0f}, {10, 0, 0}, {0, 0, 10}, n);
        break;
    case PrimitiveType::Cylinder: {
        std::vector<Vector2> profile;
        for (int i = 0; i <= n; ++i) {
            profile.emplace_back(0.5f, -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(n));
        }
        AddRevolution(mesh, profile);
        break;
    }
    case PrimitiveType::Sphere: {
        std::vector<Vector2> profile;
        for (int r = 0; r <= SphereRings; ++r) {
            const float angle = Math::Pi * static_cast<float>(r) / static_cast<float>(SphereRings);
            profile.emplace_back(0.5f * std::sin(angle), -0.5f * std::cos(angle));
        }
        AddRevolution(mesh, profile);
        break;
    }
    case PrimitiveType::Capsule: {
        std::vector<Vector2> profile;
        // The lower half goes first to keep y rising. It ends at (0.5, -0.5) and the upper starts
        // at (0.5, 0.5); the band between those two points is the straight side.
        AddHemisphereProfile(profile, -0.5f, false);
        AddHemisphereProfile(profile, 0.5f, true);
        AddRevolution(mesh, profile);
        break;
    }
    case PrimitiveType::Collider:
        break; // the collider's own triangles
    }
    return mesh;
}

} // namespace Platform
