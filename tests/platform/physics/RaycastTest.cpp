/*
 * Checks the scene queries and the layer filter. A shared fixture lines up shapes on two layers
 * along +z, and parameter tables run rays and box overlaps against it with different masks,
 * lengths and trigger settings. Static casts are tested separately, because they skip colliders
 * that belong to a body and must keep working while a collider is added, moved and settled. The
 * last test turns from queries to contacts, changing which layers collide while bodies are
 * falling, resting or asleep.
 */
#include "PhysicsTestScene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace PhysicsTesting;

// Layers are bit positions and masks are sets of them: layer 3 gives mask 8, layer 5 gives mask
// 32.
constexpr int LayerA = 3;
constexpr int LayerB = 5;
constexpr std::uint32_t MaskA = 1u << LayerA;
constexpr std::uint32_t MaskB = 1u << LayerB;

// Along +z from the origin: a trigger on A at 2, a box on B at 5, a sphere on A at 8, a capsule
// child of a rigid body on B at 11 (the body's other collider, on A, is off the ray).
class RaycastTest : public testing::Test {
protected:
    // Each shape on the ray reaches 0.5 towards the origin, so the near surfaces lie at 1.5, 4.5,
    // 7.5 and 10.5. The expected distances in the tests come from these.
    RaycastTest() {
        GameObject& trigger = scene.Box("TriggerA", {0, 0, 2}, {1, 1, 1}, 0, LayerA);
        trigger.GetComponent<BoxCollider>()->SetTrigger(true);
        scene.Box("BoxB", {0, 0, 5}, {1, 1, 1}, 0, LayerB);
        GameObject& sphere = GameObject::Create("SphereA");
        sphere.SetLayer(LayerA);
        sphere.GetTransform().SetPosition({0, 0, 8});
        sphere.AddComponent<SphereCollider>().SetRadius(0.5f);

        GameObject& body = GameObject::Create("BodyA");
        body.SetLayer(LayerA);
        // The parent's own box spans x from 2.5 to 3.5, clear of the ray; the child's local offset
        // of -3 brings the capsule back to x = 0.
        body.GetTransform().SetPosition({3, 0, 11});
        body.AddComponent<BoxCollider>();
        GameObject& capsule = GameObject::Create("CapsuleB");
        capsule.SetLayer(LayerB);
        capsule.GetTransform().SetParent(&body.GetTransform(), false);
        capsule.GetTransform().SetLocalPosition({-3, 0, 0});
        // Laid along x, the capsule lies across the ray, which meets its round side at one radius
        // from the axis.
        capsule.AddComponent<CapsuleCollider>().SetDirection(CapsuleDirection::X);
        Rigidbody& rigidbody = body.AddComponent<Rigidbody>();
        // Kinematic, so the body stays in line when a test steps the world.
        rigidbody.SetKinematic(true);
    }
    PhysicsScene scene;
};

// One cast from the origin along +z, with the collider name and distance it should report.
struct Ray {
    std::uint32_t mask;
    float maxDistance;
    const char* expected; // null: no hit
    float distance;
    PhysicsWorld::Triggers triggers = PhysicsWorld::Triggers::Ignore;
};

// Joins the shared scene with a parameter, so the shapes are built afresh for each table row.
class RaycastMasks : public RaycastTest, public testing::WithParamInterface<Ray> {};

TEST_P(RaycastMasks, ReturnTheNearestSolidHitOnTheMaskedLayers) {
    const Ray ray = GetParam();
    RaycastHit hit;
    // The direction has length 2 on purpose. Hits are still expected at 4.5 or 7.5, so distance
    // and maximum length are in world units, not multiples of the direction vector.
    const bool found =
        scene.physics.Raycast({0, 0, 0}, {0, 0, 2}, hit, ray.maxDistance, ray.mask, ray.triggers);
    ASSERT_EQ(found, ray.expected != nullptr);
    if (found) {
        EXPECT_EQ(hit.collider->Name(), ray.expected);
        EXPECT_NEAR(hit.distance, ray.distance, 1e-3f);
        EXPECT_NEAR(glm::length(hit.point - Vector3(0, 0, ray.distance)), 0.0f, 1e-3f);
        // The normal points back against the ray.
        EXPECT_NEAR(glm::length(hit.normal - Vector3(0, 0, -1)), 0.0f, 1e-3f);
    }
}

// The rows with no hit cover a ray of 7.4 that stops just short of the sphere at 7.5, an empty
// mask, and a mask of the layers that no shape in the scene uses.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastMasks,
    testing::Values(Ray{PhysicsWorld::AllLayers, 100, "BoxB", 4.5f}, // the trigger is ignored
                    Ray{MaskA, 100, "SphereA", 7.5f}, Ray{MaskB, 100, "BoxB", 4.5f},
                    Ray{MaskA, 7.4f, nullptr, 0}, Ray{0, 100, nullptr, 0},
                    Ray{~MaskA & ~MaskB, 100, nullptr, 0},
                    // Asked for, a trigger is hit like a solid, within the mask.
                    Ray{PhysicsWorld::AllLayers, 100, "TriggerA", 1.5f, PhysicsWorld::Triggers::Hit},
                    Ray{MaskB, 100, "BoxB", 4.5f, PhysicsWorld::Triggers::Hit}));

// The ray starts at z = 9, past the sphere, so the capsule is the first thing ahead. The hit names
// the child as collider but the parent as rigid body. Layers are likewise taken from the collider:
// at x = 3 the parent's box is missed with mask B although its body also carries a collider on B.
TEST_F(RaycastTest, CompoundBodiesAreHitColliderByCollider) {
    RaycastHit hit;
    ASSERT_TRUE(scene.physics.Raycast({0, 0, 9}, {0, 0, 1}, hit, 10, MaskB));
    EXPECT_EQ(hit.collider->Name(), "CapsuleB");
    ASSERT_NE(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.rigidbody->Name(), "BodyA");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_FALSE(scene.physics.Raycast({3, 0, 9}, {0, 0, 1}, 10, MaskB)) << "BodyA's box is on A";
    EXPECT_TRUE(scene.physics.Raycast({3, 0, 9}, {0, 0, 1}, 10, MaskA));
    EXPECT_FALSE(scene.physics.Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction, no ray";
}

// Bullet files a static collider among its moving proxies when it arrives or moves and into its
// fixed tree a few steps later: a static cast must meet it in either place, and never a body.
TEST_F(RaycastTest, StaticCastsMeetStaticCollidersJustAddedMovedOrSettledAndNoBodies) {
    // Placed at x = 10, away from the row of shapes, so its casts can meet nothing else.
    GameObject& mover = scene.Box("Mover", {10, 0, 5}, {1, 1, 1}, 0, LayerB);
    // Turns a miss into an empty name, so that hits and misses can be compared in the same way.
    const auto staticHit = [&](const Vector3& from, std::uint32_t mask) -> std::pair<std::string, float> {
        RaycastHit hit;
        if (!scene.physics.RaycastStatic(from, {0, 0, 1}, hit, 100, mask)) {
            return {"", 0.0f};
        }
        return {hit.collider->Name(), hit.distance};
    };
    const auto expectHit = [&](const Vector3& from, std::uint32_t mask, const char* name, float distance,
                               const char* when) {
        const auto [found, at] = staticHit(from, mask);
        EXPECT_EQ(found, name) << when;
        if (!found.empty()) {
            EXPECT_NEAR(at, distance, 1e-3f) << when;
        }
    };
    // The first pass runs before any step; the second follows 0.2 s, or ten steps, after which the
    // colliders have settled.
    for (const char* when : {"just added", "settled"}) {
        expectHit({0, 0, 0}, PhysicsWorld::AllLayers, "BoxB", 4.5f, when); // the trigger is ignored
        expectHit({0, 0, 0}, MaskA, "SphereA", 7.5f, when);
        expectHit({10, 0, 0}, MaskB, "Mover", 4.5f, when);
        expectHit({0, 0, 9}, MaskB, "", 0.0f, when); // CapsuleB rides on a body
        // The ordinary cast finds the capsule on the same line, so the static miss above is due to
        // its body and not to the ray or mask.
        EXPECT_TRUE(scene.physics.Raycast({0, 0, 9}, {0, 0, 1}, 10, MaskB)) << when;
        scene.world.RunFor(0.2f);
    }
    // Moving from z = 5 to z = 3 brings the near face from 4.5 to 2.5. One step passes before the
    // cast, then ten more to check the settled state.
    mover.GetTransform().SetPosition({10, 0, 3});
    scene.world.Step();
    expectHit({10, 0, 0}, MaskB, "Mover", 2.5f, "just moved");
    scene.world.RunFor(0.2f);
    expectHit({10, 0, 0}, MaskB, "Mover", 2.5f, "settled again");
}

// One box query, given by its corners, with the names it should find.
struct Overlap {
    Vector3 min;
    Vector3 max;
    std::uint32_t mask;
    PhysicsWorld::Triggers triggers;
    std::vector<std::string> expected; // sorted
};

class OverlapBoxQueries : public RaycastTest, public testing::WithParamInterface<Overlap> {};

TEST_P(OverlapBoxQueries, FindTheCollidersWhoseBoundsMeetTheBox) {
    const Overlap& query = GetParam();
    // The return value counts what was met, which may exceed the eight places available, so the
    // loop stops at the smaller of the two.
    std::array<ColliderBox, 8> boxes{};
    const std::size_t found =
        scene.physics.OverlapBoxes(query.min, query.max, boxes, query.mask, query.triggers);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < std::min(found, boxes.size()); ++i) {
        names.push_back(boxes[i].collider->Name());
    }
    // Sorting keeps the test independent of the order in which the query reports colliders.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, query.expected);
}

// The touching rows rely on BoxB ending at x = 0.5: a query starting at 0.5 meets it, one starting
// at 0.501 does not. The last row has its minimum above its maximum and must find nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapBoxQueries,
    testing::Values(
        Overlap{{-1, -1, 0}, {1, 1, 6}, PhysicsWorld::AllLayers, PhysicsWorld::Triggers::Ignore, {"BoxB"}},
        Overlap{{-1, -1, 0},
                {1, 1, 6},
                PhysicsWorld::AllLayers,
                PhysicsWorld::Triggers::Hit,
                {"BoxB", "TriggerA"}},
        Overlap{{-1, -1, 0}, {1, 1, 6}, MaskA, PhysicsWorld::Triggers::Hit, {"TriggerA"}},
        // Bounds that only touch count; a gap of a millimetre does not.
        Overlap{{0.5f, -1, 4}, {1, 1, 6}, MaskB, PhysicsWorld::Triggers::Ignore, {"BoxB"}},
        Overlap{{0.501f, -1, 4}, {1, 1, 6}, MaskB, PhysicsWorld::Triggers::Ignore, {}},
        // A compound body reports the colliders in the box, each on its own layer.
        Overlap{{-1, -1, 10}, {4, 1, 12}, MaskB, PhysicsWorld::Triggers::Ignore, {"CapsuleB"}},
        Overlap{{-1, -1, 10},
                {4, 1, 12},
                PhysicsWorld::AllLayers,
                PhysicsWorld::Triggers::Ignore,
                {"BodyA", "CapsuleB"}},
        Overlap{{1, 1, 1}, {0, 0, 0}, PhysicsWorld::AllLayers, PhysicsWorld::Triggers::Hit, {}}));

// Uses unequal edges of 4, 1 and 2 m so that swapped axes would show. The half axes are world
// vectors in the collider's own order: local x, half length 2, turns to -z, and local z, half
// length 1, turns to +x.
TEST_F(RaycastTest, OverlapBoxesGiveEachShapeAsABoxAndCountWhatDidNotFit) {
    GameObject& turned = GameObject::Create("Turned");
    turned.SetLayer(LayerA);
    turned.GetTransform().SetPositionAndRotation({20, 0, 0},
                                                 glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)));
    turned.AddComponent<BoxCollider>().SetSize({4, 1, 2});
    std::array<ColliderBox, 1> one{};
    ASSERT_EQ(scene.physics.OverlapBoxes({18, -1, -3}, {22, 1, 3}, one, MaskA), 1u);
    EXPECT_NEAR(glm::length(one[0].centre - Vector3(20, 0, 0)), 0.0f, 1e-4f);
    // A quarter turn about y: the 4 m edge now runs along z, the 2 m edge along x.
    EXPECT_NEAR(glm::length(one[0].halfAxes[0] - Vector3(0, 0, -2)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(one[0].halfAxes[1] - Vector3(0, 0.5f, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(one[0].halfAxes[2] - Vector3(1, 0, 0)), 0.0f, 1e-4f);
    // These are the world-aligned bounds: 0 + 2 along z and 20 + 1 along x.
    EXPECT_NEAR(one[0].max.z, 2.0f, 0.05f);
    EXPECT_NEAR(one[0].max.x, 21.0f, 0.05f);
    // An empty span gives no room for results, yet BoxB and the trigger are both counted. A caller
    // can therefore compare the count with its buffer to tell whether something was left out.
    EXPECT_EQ(scene.physics.OverlapBoxes({-1, -1, 0}, {1, 1, 6}, std::span<ColliderBox>(),
                                         PhysicsWorld::AllLayers, PhysicsWorld::Triggers::Hit),
              2u)
        << "what met the box is counted even where nothing could be written";
}

// Two boxes fall from the same height on different layers, so the solid one shows that the ground
// works while the ghost passes through it. In 1.5 s of free fall the ghost drops about 11 m, far
// beyond the bound of -2.
TEST(CollisionMatrix, FiltersContactsAndCanChangeAtRunTime) {
    PhysicsSettings settings;
    settings.SetLayersCollide(LayerA, 0, false);
    PhysicsScene scene(settings);
    scene.Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, 0);
    GameObject& ghost = scene.Box("Ghost", {0, 2, 0}, {1, 1, 1}, 1, LayerA);
    GameObject& solid = scene.Box("Solid", {3, 2, 0}, {1, 1, 1}, 1);
    auto& ghostEvents = ghost.AddComponent<ContactRecorder>();
    scene.world.RunFor(1.5f);
    EXPECT_LT(ghost.GetTransform().Position().y, -2.0f)
        << "A does not collide with Default: it falls through";
    EXPECT_EQ(ghostEvents.collisions, 0);
    EXPECT_NEAR(solid.GetTransform().Position().y, 0.5f, 0.01f);

    scene.physics.SetLayersCollide(LayerA, 0, true);
    ghost.GetTransform().SetPosition({0, 2, 0});
    // Setting the position does not stand in for stopping the body: without this line it could
    // start again with the speed gained in its fall, roughly 15 m/s downwards.
    ghost.GetComponent<Rigidbody>()->SetVelocity(Vector3(0.0f));
    scene.world.RunFor(1.5f);
    EXPECT_NEAR(ghost.GetTransform().Position().y, 0.5f, 0.01f);
    EXPECT_EQ(ghostEvents.collisions, 1);

    // Moving an object to another layer takes effect at the next step, even for a sleeping body.
    scene.physics.SetLayersCollide(LayerB, 0, false);
    // The solid box is still on layer 0, so the new rule for layer B does not touch it yet and it
    // can fall asleep on the ground.
    scene.world.RunFor(3);
    ASSERT_TRUE(solid.GetComponent<Rigidbody>()->IsSleeping());
    solid.SetLayer(LayerB);
    scene.world.RunFor(1);
    EXPECT_LT(solid.GetTransform().Position().y, -1.0f);
}

} // namespace
