/*
 * Checks how a scene is turned into a list of things to draw, along with the mesh keys, built-in
 * meshes and screenshots that rendering relies on. The draw list tests build objects in a test
 * world, call Collect() on the fixture and inspect the items: mesh, look, model matrix and, for
 * mesh colliders, the triangles they point at. Layer styles have to be set before collecting,
 * because the items are made from them at that moment. The remaining tests need no world and call
 * the key, mesh and screenshot functions directly.
 */
#include "platform/render/DrawList.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/Screenshot.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using Platform::Vector3;
using Platform::Vector4;

// With w = 1 the matrix's translation applies to the point. Dropping w afterwards, with no
// division, is right for the model matrices used here, which only scale, rotate and move.
Vector3 Apply(const Platform::Matrix4x4& m, const Vector3& p) {
    return Vector3(m * Vector4(p, 1.0f));
}

class DrawListTest : public ::testing::Test {
protected:
    // Walks the world's scenes again on each call and refills the one list, so a change to an
    // object shows up only after another Collect(). Copy a value out first if it is to be compared
    // with a later collection.
    Platform::DrawList& Collect() {
        _draws.Collect(_world.GetEngine().Scenes());
        return _draws;
    }
    Testing::TestWorld _world;
    Platform::DrawList _draws;
};

TEST_F(DrawListTest, CollidersStandInSizedAndColouredByLayer) {
    Platform::LayerStyle road;
    road.color = Vector4(0.4f, 0.4f, 0.4f, 1.0f);
    _draws.SetLayerStyle(1, road);
    Platform::GameObject& ground = Platform::GameObject::Create("Road");
    ground.SetLayer(1);
    ground.GetTransform().SetPosition(Vector3(0.0f, 0.0f, 50.0f));
    auto& box = ground.AddComponent<Platform::BoxCollider>();
    box.SetSize(Vector3(20.0f, 1.0f, 100.0f));
    box.SetCenter(Vector3(0.0f, -0.5f, 0.0f));

    const auto items = Collect().Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].mesh, Platform::PrimitiveType::Box);
    EXPECT_EQ(items[0].look.color, road.color);
    // The corner (0.5, 0.5, 0.5) of the unit box checks size, centre and position together. In x
    // it is half of 20 = 10, in y half of 1 less the centre's 0.5 = 0, and in z half of 100 plus
    // the object's 50 = 100.
    const Vector3 corner = Apply(items[0].model, Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(corner.x, 10.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 0.0f, 1e-4f);
    EXPECT_NEAR(corner.z, 100.0f, 1e-4f);
}

TEST_F(DrawListTest, WheelsAreDarkCylindersAcrossTheAxle) {
    Platform::GameObject& wheelObject = Platform::GameObject::Create("Wheel");
    auto& wheel = wheelObject.AddComponent<Platform::WheelCollider>();
    wheel.SetRadius(0.4f);
    const auto items = Collect().Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].mesh, Platform::PrimitiveType::Cylinder);
    EXPECT_EQ(items[0].look.color, _draws.WheelColor());
    // The cylinder's rim (radius 0.5 at y 0) lies in the wheel's y-z plane; its axis is along x.
    Vector3 position;
    Platform::Quaternion rotation;
    wheel.GetWorldPose(position, rotation);
    // Subtracting the wheel's pose leaves the offset from its hub. The unit cylinder's rim radius
    // of 0.5 has to be scaled by 0.8 to give the wheel's 0.4.
    EXPECT_NEAR(glm::length(Apply(items[0].model, Vector3(0.5f, 0.0f, 0.0f)) - position), 0.4f, 1e-4f);
    const Vector3 axis = Apply(items[0].model, Vector3(0.0f, 1.0f, 0.0f)) - position;
    // The absolute value accepts a cylinder whose top points to either side of the car, since both
    // look the same.
    EXPECT_GT(std::fabs(glm::normalize(axis).x), 0.99f);
}

TEST_F(DrawListTest, SkipsTriggersHiddenLayersInactiveObjectsAndObjectsWithMeshRenderers) {
    Platform::LayerStyle hidden;
    hidden.visible = false;
    _draws.SetLayerStyle(8, hidden);

    // Each object up to the drawn one has a single reason to be left out: a trigger collider, a
    // hidden layer, or a renderer under an inactive parent. One item in total therefore shows that
    // all three rules hold.
    Platform::GameObject& trigger = Platform::GameObject::Create("Trigger");
    trigger.AddComponent<Platform::BoxCollider>().SetTrigger(true);
    Platform::GameObject& onHiddenLayer = Platform::GameObject::Create("Finish");
    onHiddenLayer.SetLayer(8);
    onHiddenLayer.AddComponent<Platform::SphereCollider>();
    Platform::GameObject& parent = Platform::GameObject::Create("Off");
    Platform::GameObject& child = Platform::GameObject::Create("Child");
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    child.AddComponent<Platform::MeshRenderer>();
    parent.SetActive(false);
    Platform::GameObject& drawn = Platform::GameObject::Create("Drawn");
    // Carries both a collider and a renderer. The expected sphere in the renderer's colour shows
    // that the renderer wins and that the collider adds no second item.
    drawn.AddComponent<Platform::BoxCollider>();
    auto& mesh = drawn.AddComponent<Platform::MeshRenderer>();
    mesh.SetMesh(Platform::PrimitiveType::Sphere);
    mesh.SetColor(Vector4(0.0f, 0.0f, 1.0f, 1.0f));
    Platform::GameObject& eye = Platform::GameObject::Create("Eye");
    auto& camera = eye.AddComponent<Platform::Camera>();

    const auto items = Collect().Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].mesh, Platform::PrimitiveType::Sphere);
    EXPECT_EQ(items[0].look.color, Vector4(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(_draws.GetCamera(), &camera);

    // The list has to forget the camera when its object goes inactive; keeping the pointer from
    // the last collection would fail here.
    eye.SetActive(false);
    EXPECT_EQ(Collect().GetCamera(), nullptr);
}

TEST_F(DrawListTest, MeshCollidersStandInWithTheirOwnTrianglesUnlessTriggersOrEmpty) {
    Platform::LayerStyle road;
    road.color = Vector4(0.4f, 0.4f, 0.4f, 1.0f);
    road.stripeWidth = 2.0f;
    _draws.SetLayerStyle(3, road);
    const Vector3 quad[] = {
        {-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 40.0f}, {-5.0f, 0.0f, 40.0f}};
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    // Each call makes an object with a mesh collider of its own but the same layer, pose and
    // triangles, so the objects differ only in what the caller adds afterwards.
    const auto floor = [&](const char* name) -> Platform::MeshCollider& {
        Platform::GameObject& object = Platform::GameObject::Create(name);
        object.SetLayer(3);
        object.GetTransform().SetPosition(Vector3(1.0f, -2.0f, 30.0f));
        object.GetTransform().SetRotation(Platform::Math::Euler(0.0f, 90.0f, 0.0f));
        auto& collider = object.AddComponent<Platform::MeshCollider>();
        collider.SetMesh(quad, triangles);
        return collider;
    };
    Platform::MeshCollider& drawn = floor("Chunk");
    floor("Trigger").SetTrigger(true);
    Platform::GameObject& empty = Platform::GameObject::Create("Empty");
    empty.SetLayer(3);
    empty.AddComponent<Platform::MeshCollider>();
    Platform::MeshCollider& covered = floor("Covered");
    covered.GetGameObject().AddComponent<Platform::MeshRenderer>().SetColor(Vector4(0.0f, 1.0f, 0.0f, 1.0f));

    const auto items = Collect().Items();
    ASSERT_EQ(items.size(), 2u) << "the chunk and the covering mesh renderer";
    const Platform::DrawItem& item = items[0];
    EXPECT_EQ(items[1].look.color, Vector4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(items[1].triangles.empty());
    EXPECT_EQ(item.look.color, road.color);
    EXPECT_EQ(item.look.stripeWidth, road.stripeWidth);
    // Comparing the data pointers, not the contents, proves that the item refers to the collider's
    // own arrays. The collider therefore has to outlive the use of the item and keep its arrays
    // unchanged meanwhile.
    EXPECT_EQ(item.vertices.data(), drawn.Vertices().data());
    EXPECT_EQ(item.vertices.size(), 4u);
    EXPECT_EQ(item.triangles.data(), drawn.Triangles().data());
    EXPECT_EQ(item.triangles.size(), 6u);
    // Local vertices go through the object's transform: turned a quarter about y, then moved.
    const Vector3 far = Apply(item.model, quad[2]);
    EXPECT_NEAR(far.x, 41.0f, 1e-4f);
    EXPECT_NEAR(far.y, -2.0f, 1e-4f);
    EXPECT_NEAR(far.z, 25.0f, 1e-4f);
    // Copied by value because the next line collects again, which may replace the item that the
    // reference above points at.
    const Platform::TriangleMeshKey key = item.meshKey;
    EXPECT_EQ(Collect().Items()[0].meshKey, key) << "an untouched mesh keeps its key";
}

// A road surface wears a material: a renderer with the Collider mesh draws its object's mesh
// collider's triangles once per slot with the slot's look; without a collider (or with an empty
// one) it draws nothing, and the stand-in stays away either way.
TEST_F(DrawListTest, ColliderMeshRenderersDrawTheirCollidersTrianglesInTheirMaterial) {
    const Vector3 quad[] = {
        {-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 40.0f}, {-5.0f, 0.0f, 40.0f}};
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    Platform::Material road(Platform::MaterialShader::Road, "Road");
    road.SetVector("_BaseColor", Vector4(0.4f, 0.4f, 0.45f, 1.0f));
    road.SetVector("_RoadWidth", Vector4(7.0f));
    // The same material fills both slots, so the two items should be alike and the loop below can
    // hold each of them to the same values.
    Platform::Material* slots[] = {&road, &road};
    const auto surface = [&](const char* name, bool withMesh) -> Platform::GameObject& {
        Platform::GameObject& object = Platform::GameObject::Create(name);
        object.GetTransform().SetPosition(Vector3(0.0f, 1.0f, 100.0f));
        if (withMesh) {
            object.AddComponent<Platform::MeshCollider>().SetMesh(quad, triangles);
        }
        auto& renderer = object.AddComponent<Platform::MeshRenderer>();
        renderer.SetMesh(Platform::PrimitiveType::Collider);
        renderer.SetSharedMaterials(slots);
        return object;
    };
    const Platform::GameObject& drawn = surface("Surface", true);
    surface("NoCollider", false);
    Platform::GameObject& empty = surface("Empty", false);
    // This object now has a collider but no triangles, which is a separate case from having no
    // collider at all. Neither may produce an item.
    empty.AddComponent<Platform::MeshCollider>();

    const auto items = Collect().Items();
    ASSERT_EQ(items.size(), 2u) << "one item per slot of the surface with a collider";
    for (const Platform::DrawItem& item : items) {
        EXPECT_EQ(item.triangles.data(), drawn.GetComponent<Platform::MeshCollider>()->Triangles().data());
        EXPECT_EQ(item.look.shader, Platform::MaterialShader::Road);
        EXPECT_EQ(item.look.color, Vector4(0.4f, 0.4f, 0.45f, 1.0f));
        // The road's look carries its lane and road widths and a marking width of its own.
        EXPECT_EQ(item.look.offset, Vector4(Platform::DrawLook::LaneWidth, 7.0f, 0.0f, 0.0f));
        EXPECT_EQ(item.look.stripeWidth, Platform::DrawLook::MarkingWidth);
        // The world box is the collider's, placed by the object.
        EXPECT_NEAR(item.centre.z, 120.0f, 1e-4f);
        EXPECT_NEAR(item.extent.x, 5.0f, 1e-4f);
        EXPECT_NEAR(item.extent.z, 20.0f, 1e-4f);
    }
}

TEST(TriangleMeshKeyTest, ChangesWithTheArraysOrTheirContents) {
    const std::vector<Vector3> vertices = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f}};
    const std::vector<int> triangles = {0, 1, 2};
    const Platform::TriangleMeshKey key = Platform::TriangleMeshKey::Of(vertices, triangles);
    EXPECT_EQ(Platform::TriangleMeshKey::Of(vertices, triangles), key);
    // Keys that compare equal must hash equal, otherwise a lookup in a hashed container would miss
    // an entry that is there.
    EXPECT_EQ(Platform::TriangleMeshKey::Of(vertices, triangles).Hash(), key.Hash());
    struct Case {
        const char* what;
        std::vector<Vector3> vertices;
        std::vector<int> triangles;
        bool sameArrays; // refill the original arrays in place
    };
    // The first two cases keep the memory and change the contents, so a key made from addresses
    // alone would miss them. The third keeps the contents in other memory, so a key made from
    // contents alone would miss it.
    const Case cases[] = {
        {"the last vertex moved in place", {{0, 0, 0}, {1, 0, 0}, {1, 0, 2}}, {0, 1, 2}, true},
        {"the winding changed in place", vertices, {0, 2, 1}, true},
        {"a copy elsewhere", vertices, triangles, false},
        {"a vertex fewer", {{0, 0, 0}, {1, 0, 0}}, {0, 1, 1}, false},
    };
    for (const Case& c : cases) {
        Platform::TriangleMeshKey other;
        if (c.sameArrays) {
            // The refill works on local copies, whose key already differs from the one above
            // because their memory does. It is therefore compared with a key taken from these same
            // copies just before the change.
            std::vector<Vector3> v = vertices;
            std::vector<int> t = triangles;
            const Platform::TriangleMeshKey before = Platform::TriangleMeshKey::Of(v, t);
            // The new contents have as many elements as the old, so assign() reuses the storage
            // and the address stays the same. A longer list could reallocate and defeat the case.
            v.assign(c.vertices.begin(), c.vertices.end());
            t.assign(c.triangles.begin(), c.triangles.end());
            other = Platform::TriangleMeshKey::Of(v, t);
            EXPECT_EQ(other.vertices, before.vertices) << c.what << ": same memory";
            EXPECT_NE(other, before) << c.what;
        } else {
            other = Platform::TriangleMeshKey::Of(c.vertices, c.triangles);
            EXPECT_NE(other, key) << c.what;
        }
    }
}

// At every detail each mesh fills its nominal box (the bounds culling trusts); coarser details
// have fewer triangles, except where the mesh has only one.
TEST(PrimitiveMeshTest, EveryMeshAtEveryDetailFillsItsNominalBounds) {
    struct Case {
        Platform::PrimitiveType type;
        Vector3 extent;
        bool details;
    };
    const Case cases[] = {{Platform::PrimitiveType::Box, {0.5f, 0.5f, 0.5f}, true},
                          {Platform::PrimitiveType::Cylinder, {0.5f, 1.0f, 0.5f}, true},
                          {Platform::PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}, false},
                          {Platform::PrimitiveType::Plane, {5.0f, 0.0f, 5.0f}, true},
                          {Platform::PrimitiveType::Capsule, {0.5f, 1.0f, 0.5f}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::PrimitiveMesh::Extent(c.type), c.extent) << Platform::EnumName(c.type);
        // Holds the index count of the previous, coarser level; it is set at the end of each pass
        // and first read at detail 1.
        std::size_t coarser = 0;
        for (int detail = 0; detail < Platform::PrimitiveMesh::DetailLevels; ++detail) {
            SCOPED_TRACE(std::string(Platform::EnumName(c.type)) + " detail " + std::to_string(detail));
            const Platform::PrimitiveMesh mesh = Platform::PrimitiveMesh::Build(c.type, detail);
            ASSERT_FALSE(mesh.indices.empty());
            ASSERT_EQ(mesh.indices.size() % 3, 0u);
            // Starts far below zero so that the first vertex replaces it. Taking absolute values
            // folds both sides of the mesh together, so the result is the largest distance from
            // the origin on each axis, which is what a half extent means.
            Vector3 high(-1e9f);
            for (const Vector3& p : mesh.positions) {
                high = glm::max(high, glm::abs(p));
            }
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(high[axis], c.extent[axis], 1e-4f) << "axis " << axis;
            }
            for (const std::uint32_t index : mesh.indices) {
                ASSERT_LT(index, mesh.positions.size());
            }
            // Meshes with real detail levels must grow at each step below Finest; levels from
            // Finest on are not compared. Meshes without them must keep exactly the same count
            // throughout.
            if (detail > 0 && c.details && detail < Platform::PrimitiveMesh::Finest) {
                EXPECT_GT(mesh.indices.size(), coarser);
            } else if (detail > 0 && !c.details) {
                EXPECT_EQ(mesh.indices.size(), coarser);
            }
            coarser = mesh.indices.size();
        }
    }
    // 6 faces of 2 triangles with 3 indices each make 36.
    EXPECT_EQ(Platform::PrimitiveMesh::Build(Platform::PrimitiveType::Box, 0).indices.size(), 36u)
        << "the coarsest box is two triangles a face";
}

TEST(ScreenshotTest, FileNameUsesDashesSoItNeverBecomesAPath) {
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 3;
    // tm_mon counts from 0, so 2 is March. The -1 lets mktime work out daylight saving for that
    // date. Since mktime reads the fields as local time, the expected name holds in any time zone
    // as long as FileName formats in local time too.
    local.tm_isdst = -1;
    EXPECT_EQ(Platform::Screenshot::FileName(std::mktime(&local)), "screen 2024-03-07 09-05-03.png");
}

TEST(ScreenshotTest, RefusesAMissingImageOrFolderWithTheFileName) {
    std::string error;
    const std::uint8_t pixel[4] = {1, 2, 3, 255};
    EXPECT_FALSE(Platform::Screenshot::WritePng("/no/such/folder/x.png", 1, 1, pixel, error));
    EXPECT_NE(error.find("/no/such/folder/x.png"), std::string::npos);
    // A 2 by 2 image needs 16 bytes and only 4 are given, so the call has to fail on the size
    // before it reads pixels that are not there.
    EXPECT_FALSE(Platform::Screenshot::WritePng("y.png", 2, 2, pixel, error));
    EXPECT_NE(error.find("y.png"), std::string::npos);
}

} // namespace
