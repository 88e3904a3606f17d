#include "core/StatService.h"

#include "game/road/PathBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {
using Quorvane::RoadPathController;
using Quorvane::Services::StatService;

class StatServiceTest : public ::testing::Test {
protected:
    Testing::TestWorld world;
    // The path finds no road path service here and says so.
    Testing::LogCapture log;
    StatService stats;
    Platform::GameObject& level = Platform::GameObject::Create("Level");
    // Start at path position 20, finish at 100.
    RoadPathController& path = Testing::AddStraightPath(level, 50, 2.0f, 10, 50);
};

TEST_F(StatServiceTest, ProgressRunsFromTheStartToTheFinishClamped) {
    stats.LevelStart(path);
    EXPECT_FLOAT_EQ(stats.LevelLength(), 80.0f);
    const struct {
        float distance;
        float progress;
    } cases[] = {{0.0f, 0.0f}, {19.0f, 0.0f}, {20.0f, 0.0f}, {40.0f, 0.25f}, {100.0f, 1.0f}, {150.0f, 1.0f}};
    for (const auto& c : cases) {
        stats.SetTruckZPosition(c.distance);
        EXPECT_FLOAT_EQ(stats.LevelProgress(), c.progress) << "distance " << c.distance;
    }
}

TEST_F(StatServiceTest, ProgressWaitsForTheRoadPathAndForgetsItOnDrop) {
    stats.SetTruckZPosition(60.0f);
    EXPECT_EQ(stats.LevelProgress(), 0.0f) << "no path yet";
    stats.LevelStart(path);
    stats.SetTruckZPosition(60.0f);
    EXPECT_FLOAT_EQ(stats.LevelProgress(), 0.5f);

    stats.Drop();
    EXPECT_EQ(stats.LevelProgress(), 0.0f);
    EXPECT_EQ(stats.LevelLength(), 0.0f);
    stats.SetTruckZPosition(100.0f);
    EXPECT_EQ(stats.LevelProgress(), 0.0f) << "between Drop and the next registration nothing changes";
}

TEST_F(StatServiceTest, AnUnloadedLevelLeavesTheLastProgressAlone) {
    stats.LevelStart(path);
    stats.SetTruckZPosition(60.0f);
    Platform::DestroyImmediate(level);
    stats.SetTruckZPosition(100.0f);
    EXPECT_FLOAT_EQ(stats.LevelProgress(), 0.5f);
    EXPECT_EQ(stats.LevelLength(), 0.0f);
}

TEST_F(StatServiceTest, DropZeroesEveryCounter) {
    stats.LevelStart(path);
    stats.ZombieSpawn(1);
    stats.ZombieSpawn(1);
    stats.ZombieAddToHorde(1);
    stats.ZombieDied(1);
    stats.AddPizza(3);
    EXPECT_EQ(stats.ZombieTotal(), 2);
    EXPECT_EQ(stats.ZombieInHorde(), 1);
    EXPECT_EQ(stats.ZombieSlain(), 1);
    EXPECT_EQ(stats.PizzaCount(), 3);

    stats.Drop();
    EXPECT_EQ(stats.ZombieTotal(), 0);
    EXPECT_EQ(stats.ZombieInHorde(), 0);
    EXPECT_EQ(stats.ZombieSlain(), 0);
    EXPECT_EQ(stats.PizzaCount(), 0);
}

TEST_F(StatServiceTest, PizzaCountNeverGoesBelowZero) {
    stats.AddPizza(2);
    stats.RemovePizza(5);
    EXPECT_EQ(stats.PizzaCount(), 0);
    stats.AddPizza(1);
    EXPECT_EQ(stats.PizzaCount(), 1);
}

TEST_F(StatServiceTest, LevelClockCountsRealTimeFromTheRegistrationIncludingPauses) {
    int started = 0;
    const Platform::Subscription subscription = stats.LevelStarted.Subscribe([&] { ++started; });
    world.RunFor(5.0f);
    stats.LevelStart(path);
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(stats.TimeSinceLevelStarted(), 0.0f, 1e-4f);

    world.RunFor(2.0f);
    Platform::Time::SetTimeScale(0.0f);
    world.RunFor(3.0f);
    Platform::Time::SetTimeScale(1.0f);
    world.RunFor(1.0f);
    EXPECT_NEAR(stats.TimeSinceLevelStarted(), 6.0f, 1e-3f) << "paused time counts";
}

} // namespace
