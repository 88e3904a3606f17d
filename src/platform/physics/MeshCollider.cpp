/*
 * Stores a triangle mesh and turns it into a Bullet shape on request. SetMesh copies the data and
 * announces the change; CreateShape checks the indices, copies the usable triangles with the scale
 * applied, and hands them to a shape that owns them. A mesh without a usable triangle yields null
 * instead of a shape.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

namespace Platform {

namespace {

// Bullet's mesh shape only points at its triangles; this one keeps them.
struct TriangleStore {
    std::unique_ptr<btTriangleMesh> triangles;
};

// Bases are built in the order listed and destroyed in reverse, so the triangles exist before
// Bullet's constructor reads them and outlive the shape that points at them.
class OwnedMeshShape final : private TriangleStore, public btBvhTriangleMeshShape {
public:
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : TriangleStore{std::move(mesh)}, btBvhTriangleMeshShape(triangles.get(), true, true) {}
};

} // namespace

void MeshCollider::SetMesh(std::span<const Vector3> vertices, std::span<const int> triangles) {
    _vertices.assign(vertices.begin(), vertices.end());
    _triangles.assign(triangles.begin(), triangles.end());
    ShapeChanged();
}

void MeshCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("_vertices", _vertices);
    v("_triangles", _triangles);
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale) const {
    const std::string& name = GetGameObject().Name();
    if (_triangles.size() % 3 != 0) {
        Log::ErrorFormat(
            "MeshCollider on '{}': _triangles has {} indices, not a multiple of 3; the last {} are ignored",
            name, _triangles.size(), _triangles.size() % 3);
    }
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    const int vertexCount = static_cast<int>(_vertices.size());
    bool reported = false;
    // An incomplete last triangle is dropped: with 7 indices the loop runs for 0 and 3, and stops
    // at 6 because 8 is not below 7. Adding to i also avoids the unsigned wrap that size() - 2
    // would give on an empty list.
    for (std::size_t i = 0; i + 2 < _triangles.size(); i += 3) {
        const int a = _triangles[i];
        const int b = _triangles[i + 1];
        const int c = _triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            if (!reported) {
                Log::ErrorFormat(
                    "MeshCollider on '{}': _triangles[{}..{}] = ({}, {}, {}) refers to a vertex outside "
                    "0..{}; such triangles are skipped",
                    name, i, i + 2, a, b, c, vertexCount - 1);
                reported = true;
            }
            continue;
        }
        // The scale is baked into the points, so another scale needs a new shape. The final false
        // skips Bullet's search for duplicate vertices.
        mesh->addTriangle(ToBullet(_vertices[static_cast<std::size_t>(a)] * scale),
                          ToBullet(_vertices[static_cast<std::size_t>(b)] * scale),
                          ToBullet(_vertices[static_cast<std::size_t>(c)] * scale), false);
    }
    if (mesh->getNumTriangles() == 0) {
        if (!_triangles.empty()) {
            Log::WarningFormat("MeshCollider on '{}' has no valid triangles and collides with nothing", name);
        }
        return nullptr; // a mesh not given yet (SetMesh follows) is no news
    }
    // Made last because the constructor builds the search tree from the triangles present at that
    // moment.
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

} // namespace Platform
