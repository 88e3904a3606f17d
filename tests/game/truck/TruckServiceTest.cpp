/*
 * Spawns trucks through the truck service on the straight test road and checks where they land,
 * what state they start in and what happens to an earlier one. Load has to succeed before Trucks()
 * is used, because it writes the files the settings come from and makes the bindings the service
 * is resolved through. After Spawn, the service hands out the live view, and the tests compare
 * what the service reports with what the view and its controller hold. Tests about motion or
 * settling also run the world for a while.
 */
#include "game/truck/TruckScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

#include <gtest/gtest.h>

namespace {

using namespace TruckTesting;
using Quorvane::TruckController;

// Checks each axis on its own, so a failure names the axis that is off. The tolerance is per axis,
// not for the distance between the points.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Goes through the roots of each scene, so a truck left behind in another scene is counted too. A
// root adds at most one, however many views sit below it.
int CountTrucks(const Platform::SceneManager& scenes) {
    int count = 0;
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i) {
        for (const GameObject* root : scenes.GetSceneAt(i).RootObjects()) {
            count += root->GetComponentInChildren<TruckView>(true) != nullptr ? 1 : 0;
        }
    }
    return count;
}

using TruckServiceTest = TruckTest;

TEST_F(TruckServiceTest, WithoutATruckPositionAndVelocityAreZero) {
    ASSERT_TRUE(Load());
    EXPECT_EQ(Trucks().Truck(), nullptr);
    EXPECT_EQ(Trucks().Controller(), nullptr);
    EXPECT_EQ(Trucks().TruckPosition(), Platform::Math::Zero3);
    EXPECT_EQ(Trucks().Velocity(), 0.0f);
    // These three calls have no expectation of their own: the test passes if they return normally
    // while no truck exists.
    Trucks().Remove();
    Trucks().ActivateWinObjects();
    Trucks().Explode(1.0f, Quorvane::Services::FailReason::Collision);
}

TEST_F(TruckServiceTest, SpawnPutsABrakingTruckAtThePathStartInTheLevelScene) {
    ASSERT_TRUE(Load());
    // The scene must exist before Spawn, since the truck is expected to land in it and not where
    // the fixture's ground and services were created.
    Platform::Scene& level = world.GetEngine().Scenes().CreateScene("Level1");
    Trucks().Spawn();
    TruckView* truck = Trucks().Truck();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->GetGameObject().GetScene(), &level) << "dies when the level unloads";
    EXPECT_TRUE(truck->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(Trucks().Controller(), truck->GetComponent<TruckController>());
    EXPECT_EQ(truck->TargetGears(), GearsMode::Brake);
    EXPECT_EQ(Trucks().Controller()->BaitStartSplinePosition(), 15.0f) << "path start 10 + bait distance 5";
    ExpectNear(Trucks().TruckPosition(), Vector3(0, 0, 10), 1e-4f, "spawn point");
    EXPECT_NEAR(truck->Rotation(), 0.0f, 1e-3f);

    world.RunFor(2.0f);
    EXPECT_EQ(truck->SpeedStatus(), SpeedStatus::Zero);
    EXPECT_TRUE(truck->Breaking()) << "Brake at standstill pushes nothing but shows the brake lights";
    EXPECT_LT(Trucks().Velocity(), 0.05f);
    EXPECT_NEAR(Trucks().TruckPosition().z, 10.0f, 0.05f) << "stands still until launched";
    // The hood is 2 m ahead of the root, near z = 12, so a bait about 5 m further on ends close to
    // 17, past its start at 15.
    EXPECT_GT(Trucks().Controller()->Truck()->Bait()->SplinePosition(), 15.0f)
        << "the bait has moved out to its distance from the hood";
}

TEST_F(TruckServiceTest, ASecondSpawnReplacesTheFirstTruck) {
    ASSERT_TRUE(Load());
    Trucks().Spawn();
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    const Platform::Ref<TruckView> first(Trucks().Truck());
    world.RunFor(0.5f);
    Trucks().Spawn();
    EXPECT_FALSE(first) << "destroyed at once";
    ASSERT_NE(Trucks().Truck(), nullptr);
    EXPECT_EQ(CountTrucks(world.GetEngine().Scenes()), 1);
    // Counting again after a step also catches a truck that would appear or return a frame late.
    world.Step();
    EXPECT_EQ(CountTrucks(world.GetEngine().Scenes()), 1);
}

class SpawnLaneTest : public TruckTest, public ::testing::WithParamInterface<float> {};

TEST_P(SpawnLaneTest, RoadLaneShiftsTheSpawnByHalfARoadWidthAndTheOffsetAddsInWorldAxes) {
    const float roadLane = GetParam();
    ASSERT_TRUE(Load(TruckSettings("[1, 0.5, -2]"), TruckTemplate(roadLane)));
    Trucks().Spawn();
    ASSERT_NE(Trucks().Truck(), nullptr);
    // Half the 8 m road is 4 m, so lane 1 gives x = 1 * 4 + 1 = 5 and lane -1 gives x = -3. Along
    // the road, the path start at 10 minus 2 gives z = 8.
    ExpectNear(Trucks().TruckPosition(), Vector3(roadLane * 4.0f + 1.0f, 0.5f, 8.0f), 1e-4f, "spawn point");
    // The offset's 1 m across adds a quarter of a half width.
    EXPECT_NEAR(Trucks().Truck()->RealRoadLane(), roadLane + 0.25f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Edges, SpawnLaneTest, ::testing::Values(1.0f, -1.0f, 0.0f));

TEST_F(TruckServiceTest, SpawnAtAPositionCentresTheTargetAndFacesForward) {
    ASSERT_TRUE(Load(TruckSettings("[0, 0.5, 0]"), TruckTemplate(1.0f)));
    Trucks().Spawn(Vector3(2, 0, 3));
    TruckView* truck = Trucks().Truck();
    ASSERT_NE(truck, nullptr);
    ExpectNear(Trucks().TruckPosition(), Vector3(2, 0.5f, 3), 1e-4f, "position plus offset");
    EXPECT_EQ(truck->GetTransform().Rotation(), Platform::Math::Identity());
    // The template asks for lane 1, so 0 shows that spawning at a position overrides it.
    EXPECT_EQ(Trucks().Controller()->RoadLane(), 0.0f);
    EXPECT_EQ(Trucks().Controller()->BaitStartSplinePosition(), 0.0f);
    EXPECT_EQ(truck->TargetGears(), GearsMode::Brake);
    world.RunFor(1.0f);
    // From road position 0 the bait walks out to its distance ahead of the hood (at z = 5).
    const Vector3 bait = truck->Bait()->GetTransform().Position();
    EXPECT_NEAR(Platform::Math::Distance(bait, truck->HoodPosition()), 5.0f, 0.01f);
    // Distance alone would also accept a bait behind the hood.
    EXPECT_GT(bait.z, 5.0f);
}

TEST_F(TruckServiceTest, RemoveDeactivatesButKeepsTheTruck) {
    ASSERT_TRUE(Load());
    Trucks().Spawn();
    TruckView* truck = Trucks().Truck();
    Trucks().Remove();
    EXPECT_FALSE(truck->GetGameObject().ActiveSelf());
    EXPECT_EQ(Trucks().Truck(), truck);
}

TEST_F(TruckServiceTest, WinObjectsAreSwitchedOnThroughTheService) {
    ASSERT_TRUE(Load());
    Trucks().Spawn();
    Platform::Transform& root = Trucks().Truck()->GetTransform();
    GameObject& win = root.Find("WinEffect")->GetGameObject();
    GameObject& lose = root.Find("LoseEffect")->GetGameObject();
    Trucks().ActivateWinObjects();
    EXPECT_TRUE(win.ActiveSelf());
    EXPECT_FALSE(lose.ActiveSelf());
    Trucks().Truck()->ActivateLoseObjects();
    EXPECT_TRUE(lose.ActiveSelf());
}

TEST_F(TruckServiceTest, AMissingTemplateIsRefusedWhenTheSettingsLoad) {
    // Load returns at the failed record, before binding anything, so this test must not call
    // Trucks().
    const ::testing::AssertionResult loaded = Load(R"({"_baitDistance": 5})");
    EXPECT_FALSE(loaded);
    EXPECT_NE(std::string(loaded.message()).find("truck.json: /_template: expected the truck template"),
              std::string::npos)
        << loaded.message();
}

TEST_F(TruckServiceTest, ATemplateWithoutATruckViewIsAnErrorAndNoTruck) {
    ASSERT_TRUE(Load(TruckSettings(), R"({"objects": [{"name": "Crate"}]})"));
    // Capturing starts after Load, so the message found below comes from Spawn.
    Testing::LogCapture log;
    Trucks().Spawn();
    EXPECT_EQ(Trucks().Truck(), nullptr);
    EXPECT_TRUE(log.Contains("Crate")) << "names the template";
}

} // namespace
