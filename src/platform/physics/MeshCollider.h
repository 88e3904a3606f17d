#pragma once

#include "platform/physics/Collider.h"

#include <span>
#include <vector>

namespace Platform {

// A static triangle mesh (road surfaces, terrain): `_vertices` in local space and `_triangles`, three
// vertex indices per triangle. It never becomes part of a rigid body: with one above it, it still
// stays where its transform puts it, static. As a trigger it reports what touches its surface.
class MeshCollider final : public Collider {
public:
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<int>& Triangles() const { return _triangles; }
    // Copies the mesh and rebuilds the shape.
    void SetMesh(std::span<const Vector3> vertices, std::span<const int> triangles);

    void Fields(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    float Volume(const Vector3&) const override { return 0; }
    bool CanBeInRigidbody() const override { return false; }

private:
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
};

} // namespace Platform
