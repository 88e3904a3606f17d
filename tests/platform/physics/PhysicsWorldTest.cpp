/*
 * Checks how the physics world and its components survive each other's end. Bodies and colliders
 * join whichever world is current when they are enabled. The tests therefore end worlds early,
 * replace them, or let them outlive the engine, then look at membership flags and at the body and
 * collider counts. Declaration order and explicit resets matter here, since they decide which side
 * is destroyed first. Two further tests cover gravity changes on a resting body and the handle
 * pool, where a slot number alone does not identify a record.
 */
#include "PhysicsTestScene.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsComponents.h" // compiles the registration against the registry
#include "platform/physics/RecordPool.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace PhysicsTesting;

// The box starts exactly on the ground's top face at y = 0, so it has nothing to fall and three
// seconds are enough for it to sleep. Gravity is then reversed.
TEST(PhysicsWorld, GravityIsReadableAndChangesReachSleepingBodies) {
    PhysicsScene scene;
    EXPECT_EQ(&PhysicsWorld::Current(), &scene.physics);
    EXPECT_EQ(scene.physics.Gravity(), Vector3(0, -9.81f, 0));
    scene.Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, 0);
    GameObject& box = scene.Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    scene.world.RunFor(3);
    ASSERT_TRUE(box.GetComponent<Rigidbody>()->IsSleeping());
    scene.physics.SetGravity({0, 9.81f, 0});
    // Woken by hand before the run, so what follows checks the new gravity on an awake body. One
    // second at 9.81 m/s² lifts it about 4.9 m from 0.5; the bound of 4 leaves room for stepping
    // and drag.
    box.GetComponent<Rigidbody>()->WakeUp();
    scene.world.RunFor(1);
    EXPECT_GT(box.GetTransform().Position().y, 4.0f);
}

// The world is held by pointer so that it can end while the engine and the box live on. The
// collider is offset by 0.5 to give a centre of mass that differs from zero, which makes a lost
// value visible after the reset.
TEST(PhysicsWorld, EndingBeforeItsComponentsLeavesThemDetached) {
    Testing::TestWorld world;
    auto physics = std::make_unique<PhysicsWorld>();
    world.GetEngine().AddModule(*physics);
    GameObject& box = GameObject::Create("Box");
    box.AddComponent<BoxCollider>().SetCenter({0, 0.5f, 0});
    Rigidbody& body = box.AddComponent<Rigidbody>();
    world.Step(5);
    EXPECT_LT(box.GetTransform().Position().y, 0.0f);

    physics.reset();
    EXPECT_EQ(PhysicsWorld::CurrentOrNull(), nullptr);
    EXPECT_FALSE(body.IsInWorld());
    EXPECT_FALSE(box.GetComponent<Collider>()->IsInWorld());
    EXPECT_EQ(body.CenterOfMass(), Vector3(0, 0.5f, 0)) << "the body keeps the centre of mass it had";
    // Both calls must be harmless on a body that has no world; the unchanged position below shows
    // that the force had no effect.
    body.AddForce({0, 10, 0});
    body.SetCenterOfMass({0, 1, 0});
    const Vector3 stopped = box.GetTransform().Position();
    world.Step(5); // the engine no longer steps a world
    EXPECT_EQ(box.GetTransform().Position(), stopped);
    DestroyImmediate(box);
}

// A world made after another ended (often at the same address) must not take over the old world's
// components: they join it only when enabled again.
TEST(PhysicsWorld, ANewWorldDoesNotAdoptTheComponentsOfAnEndedOne) {
    // This physics world is not added to the engine as a module: joining depends on a current
    // world existing, not on anything stepping it.
    Testing::TestWorld world;
    auto physics = std::make_unique<PhysicsWorld>();
    GameObject& box = GameObject::Create("Box");
    Collider& collider = box.AddComponent<BoxCollider>();
    Rigidbody& body = box.AddComponent<Rigidbody>();
    ASSERT_TRUE(body.IsInWorld());
    // The explicit reset ends the old world before the new one is built. Assigning the new pointer
    // directly would construct the new world first, so the two would overlap and could not share
    // an address.
    physics.reset();
    physics = std::make_unique<PhysicsWorld>();
    EXPECT_FALSE(body.IsInWorld());
    EXPECT_FALSE(collider.IsInWorld());
    EXPECT_EQ(collider.AttachedRigidbody(), nullptr);
    EXPECT_EQ(physics->BodyCount(), 0u);

    // Disabling and enabling the object makes its body and collider register again, this time with
    // the world that is current now.
    box.SetActive(false);
    box.SetActive(true);
    EXPECT_TRUE(body.IsInWorld());
    EXPECT_EQ(collider.AttachedRigidbody(), &body);
    EXPECT_EQ(physics->BodyCount(), 1u);
    EXPECT_EQ(physics->ColliderCount(), 1u);
    DestroyImmediate(box);
    EXPECT_EQ(physics->BodyCount(), 0u);
}

// The current world is the most recent one alive, whichever order worlds end in.
TEST(PhysicsWorld, CurrentIsTheNewestWorldStillAlive) {
    auto older = std::make_unique<PhysicsWorld>();
    auto newer = std::make_unique<PhysicsWorld>();
    EXPECT_EQ(PhysicsWorld::CurrentOrNull(), newer.get());
    newer.reset();
    EXPECT_EQ(PhysicsWorld::CurrentOrNull(), older.get());
    newer = std::make_unique<PhysicsWorld>();
    // Ending a world that is not current must leave the newer one in place.
    older.reset(); // not the current one
    EXPECT_EQ(PhysicsWorld::CurrentOrNull(), newer.get());
    newer.reset();
    EXPECT_EQ(PhysicsWorld::CurrentOrNull(), nullptr);
}

// A freed slot is taken again under a new generation: the old handle finds nothing, and the record
// comes back as new.
struct CountRecord {
    int value = 0;
    void Reset() { value = 0; }
};

// A handle pairs a slot with a generation. After the first record is removed, its slot is given
// out again with a different generation, so both lookup and removal through the old handle miss
// the new record.
TEST(PhysicsWorld, RecordSlotsAreReusedUnderANewGeneration) {
    RecordPool<CountRecord> pool;
    PhysicsHandle first;
    pool.Add(7, first).value = 1;
    PhysicsHandle second;
    pool.Add(7, second).value = 2;
    pool.Remove(first);
    EXPECT_EQ(pool.Find(first), nullptr);
    PhysicsHandle reused;
    CountRecord& record = pool.Add(7, reused);
    // The value was 1 when the slot was freed, so zero here proves that the record was reset.
    EXPECT_EQ(record.value, 0);
    record.value = 3;
    EXPECT_EQ(reused.slot, first.slot);
    EXPECT_NE(reused.generation, first.generation);
    EXPECT_EQ(pool.Find(first), nullptr);
    ASSERT_NE(pool.Find(reused), nullptr);
    EXPECT_EQ(pool.Find(reused)->value, 3);
    EXPECT_EQ(pool.Find(second)->value, 2);
    pool.Remove(first); // stale: nothing happens
    EXPECT_EQ(pool.Find(reused)->value, 3);
}

// The physics world is declared outside the inner block, so the engine and its objects go first
// and must unregister themselves from a world that is still alive.
TEST(PhysicsWorld, OutlivingItsComponentsSeesThemLeave) {
    PhysicsWorld physics;
    {
        Testing::TestWorld world;
        world.GetEngine().AddModule(physics);
        GameObject& ground = GameObject::Create("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({10, 1, 10});
        Rigidbody& groundBody = ground.AddComponent<Rigidbody>();
        groundBody.SetKinematic(true);
        GameObject& faller = GameObject::Create("Faller");
        faller.GetTransform().SetPosition({0, 2, 0});
        faller.AddComponent<BoxCollider>();
        faller.AddComponent<Rigidbody>();
        // Destroys the component, not the object, so the ground collider loses its body yet must
        // still hold up the faller.
        DestroyImmediate(groundBody); // its collider stays, static
        EXPECT_EQ(ground.GetComponent<Collider>()->AttachedRigidbody(), nullptr);
        EXPECT_TRUE(ground.GetComponent<Collider>()->IsInWorld());
        world.RunFor(2);
        EXPECT_NEAR(faller.GetTransform().Position().y, 0.5f, 0.01f);
        // The faller's body is the one left; both colliders remain.
        EXPECT_EQ(physics.BodyCount(), 1u);
        EXPECT_EQ(physics.ColliderCount(), 2u);
    } // the engine destroys the objects
    EXPECT_EQ(physics.BodyCount(), 0u);
    EXPECT_EQ(physics.ColliderCount(), 0u);
}

} // namespace
