#include "truck/CruiseControl.h"

#include "game/truck/TruckScene.h"

#include <optional>

namespace {

using namespace TruckTesting;
using Quorvane::CruiseControl;

constexpr int ObstacleLayer = 6;

class CruiseControlTest : public TruckTest {
protected:
    CruiseControl* cruise = nullptr;

    ::testing::AssertionResult LoadCruising(const std::string& fields = "") {
        if (auto loaded = Load(TruckSettings(), TruckWithCruiseControl(1.0f, 9.0f, fields)); !loaded) {
            return loaded;
        }
        Trucks().Spawn();
        cruise = Trucks().Truck()->GetComponentInChildren<CruiseControl>();
        if (cruise == nullptr || cruise->Truck() != Trucks().Truck()) {
            return ::testing::AssertionFailure() << "the cruise control did not find its truck";
        }
        return ::testing::AssertionSuccess();
    }

    // A box 6 m ahead of the truck, inside the trigger and clear of the truck; a trigger volume
    // (a mud patch) when `trigger`.
    GameObject& PlaceObstacle(int layer, bool trigger = false) {
        GameObject& box = GameObject::Create("Ahead");
        box.SetLayer(layer);
        box.GetTransform().SetPosition(Trucks().TruckPosition() + Vector3(0, 1.2f, 6));
        auto& collider = box.AddComponent<Platform::BoxCollider>();
        collider.SetSize(Vector3(1, 1, 1));
        collider.SetTrigger(trigger);
        return box;
    }
};

struct GearCase {
    const char* name;
    GearsMode gear;
    std::optional<int> obstacleLayer;
    GearsMode expected;
};

class CruiseGears : public CruiseControlTest, public ::testing::WithParamInterface<GearCase> {};

TEST_P(CruiseGears, OnlyTheCruisingGearsAreSwitched) {
    const GearCase& c = GetParam();
    ASSERT_TRUE(LoadCruising());
    TruckView& truck = *Trucks().Truck();
    truck.SetGears(c.gear);
    if (c.obstacleLayer) {
        PlaceObstacle(*c.obstacleLayer);
    }
    // A trigger hears a new overlap as an entry first and as staying from the next step on.
    for (int frame = 0; frame < 5; ++frame) {
        world.Step();
        EXPECT_FALSE(cruise->HaveObstacle()) << "cleared every frame";
    }
    EXPECT_EQ(truck.TargetGears(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CruiseGears,
    ::testing::Values(
        GearCase{"CarAheadSlowsToGears1", GearsMode::Gears2, CarLayer, GearsMode::Gears1},
        GearCase{"CarAheadKeepsGears1", GearsMode::Gears1, CarLayer, GearsMode::Gears1},
        GearCase{"ClearRoadSpeedsUpToGears2", GearsMode::Gears1, std::nullopt, GearsMode::Gears2},
        // Its own body reaches into the trigger but is not on a masked layer.
        GearCase{"ClearRoadKeepsGears2", GearsMode::Gears2, std::nullopt, GearsMode::Gears2},
        GearCase{"UnmaskedLayerIsNoObstacle", GearsMode::Gears2, ObstacleLayer, GearsMode::Gears2},
        GearCase{"BrakeWithCar", GearsMode::Brake, CarLayer, GearsMode::Brake},
        GearCase{"BrakeOnClearRoad", GearsMode::Brake, std::nullopt, GearsMode::Brake},
        GearCase{"NeutralWithCar", GearsMode::Neutral, CarLayer, GearsMode::Neutral},
        GearCase{"NeutralOnClearRoad", GearsMode::Neutral, std::nullopt, GearsMode::Neutral}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CruiseControlTest, ACarThatLeavesGivesGears2BackInTheFirstFrameWithoutIt) {
    ASSERT_TRUE(LoadCruising());
    TruckView& truck = *Trucks().Truck();
    truck.SetGears(GearsMode::Gears2);
    GameObject& car = PlaceObstacle(CarLayer);
    ASSERT_TRUE(world.StepUntil([&] { return truck.TargetGears() == GearsMode::Gears1; }, 3));
    world.Step(10);
    EXPECT_EQ(truck.TargetGears(), GearsMode::Gears1) << "held while the car stays";
    car.SetActive(false);
    world.Step();
    EXPECT_EQ(truck.TargetGears(), GearsMode::Gears2);

    // The brake of a finish or a loss is final, car or no car.
    car.SetActive(true);
    world.Step(3);
    truck.SetGears(GearsMode::Brake);
    world.Step();
    car.SetActive(false);
    world.Step(3);
    EXPECT_EQ(truck.TargetGears(), GearsMode::Brake);
}

// A traffic car's control: it cruises in Gears1 and sees only solid things.
TEST_F(CruiseControlTest, ACarCruisingInGears1BrakesBehindACarAndGoesBackToGears1NeverHigher) {
    ASSERT_TRUE(LoadCruising(R"(, "_topGears": "Gears1", "_solidOnly": true)"));
    TruckView& car = *Trucks().Truck();
    car.SetGears(GearsMode::Gears1);
    world.Step(5);
    EXPECT_EQ(car.TargetGears(), GearsMode::Gears1) << "a clear road keeps traffic-flow speed";

    GameObject& mud = PlaceObstacle(CarLayer, true);
    world.Step(5);
    EXPECT_EQ(car.TargetGears(), GearsMode::Gears1) << "mud is no car";
    Platform::Destroy(mud);

    GameObject& ahead = PlaceObstacle(CarLayer);
    ASSERT_TRUE(world.StepUntil([&] { return car.TargetGears() == GearsMode::Brake; }, 3));
    world.Step(10);
    EXPECT_EQ(car.TargetGears(), GearsMode::Brake) << "held while the car stays";
    ahead.SetActive(false);
    world.Step();
    EXPECT_EQ(car.TargetGears(), GearsMode::Gears1);

    // A brake that is not its own (the wait for the launch) stays, and so does a knocked-out car's
    // Neutral after its own brake.
    car.SetGears(GearsMode::Brake);
    world.Step(3);
    EXPECT_EQ(car.TargetGears(), GearsMode::Brake);
    car.SetGears(GearsMode::Gears1);
    ahead.SetActive(true);
    ASSERT_TRUE(world.StepUntil([&] { return car.TargetGears() == GearsMode::Brake; }, 3));
    car.SetGears(GearsMode::Neutral);
    world.Step();
    ahead.SetActive(false);
    world.Step(3);
    EXPECT_EQ(car.TargetGears(), GearsMode::Neutral);
}

TEST(CruiseControlAlone, WithoutAVehicleAboveItWarnsAndDoesNothing) {
    Testing::TestWorld world;
    Testing::LogCapture log;
    CruiseControl& cruise = GameObject::Create("LooseTrigger").AddComponent<CruiseControl>();
    EXPECT_TRUE(log.Contains("No TruckView find on LooseTrigger"));
    world.Step(2);
    EXPECT_EQ(cruise.Truck(), nullptr);
}

} // namespace
