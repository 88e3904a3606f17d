/*
 * Checks StatService against a straight road path that the fixture builds: progress and length
 * along the path, the counters, the level clock and the chunk under the truck. Tests register the
 * path with LevelStart, feed truck positions through SetTruckZPosition and read the derived values
 * back. Drop ends the registration and returns progress, length, counters and chunk to their empty
 * state, so a position given before LevelStart or after Drop has no effect on progress. The chunk
 * test assembles a road from templates, because chunk names and indices come from the road object
 * set on the path.
 */
#include "core/StatService.h"

#include "game/road/PathBuilder.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/di/Container.h"
#include "platform/di/TemplateFactory.h"
#include "road/ChunkView.h"
#include "road/LevelController.h"
#include "road/RoadComponents.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {
using Quorvane::RoadPathController;
using Quorvane::Services::StatService;

class StatServiceTest : public ::testing::Test {
protected:
    // Members are built in this order: the world exists before Level and the path are created, and
    // it is torn down after the members below it.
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
    // The length runs from start to finish, 100 - 20, not from the beginning of the path.
    EXPECT_FLOAT_EQ(stats.LevelLength(), 80.0f);
    // Progress is (distance - 20) / 80 held between 0 and 1: 40 gives 20 / 80 = 0.25, while 19 and
    // 150 lie outside and clamp.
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
    // With the path still registered this position would give 1, so a 0 below shows that Drop let
    // go of it.
    stats.SetTruckZPosition(100.0f);
    EXPECT_EQ(stats.LevelProgress(), 0.0f) << "between Drop and the next registration nothing changes";
}

TEST_F(StatServiceTest, AnUnloadedLevelLeavesTheLastProgressAlone) {
    stats.LevelStart(path);
    stats.SetTruckZPosition(60.0f);
    // No Drop comes first, so the service still counts as registered while its path is gone.
    // Position 100 would then give 1; the kept 0.5 shows that a destroyed path stops updates,
    // although the length, which needs the path, reads 0.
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
    // A death raises the slain count without lowering the total or the horde: the three counters
    // are independent.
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
    // The shortfall of 2 - 5 is not carried over, otherwise this pizza would leave the count at
    // zero or below.
    stats.AddPizza(1);
    EXPECT_EQ(stats.PizzaCount(), 1);
}

TEST_F(StatServiceTest, LevelClockCountsRealTimeFromTheRegistrationIncludingPauses) {
    int started = 0;
    // The handler captures the counter by reference, so the counter is declared first and outlives
    // the subscription.
    const Platform::Subscription subscription = stats.LevelStarted.Subscribe([&] { ++started; });
    // Time passes before registration, so a clock that counted from the creation of the service
    // would already show 5 s.
    world.RunFor(5.0f);
    stats.LevelStart(path);
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(stats.TimeSinceLevelStarted(), 0.0f, 1e-4f);

    world.RunFor(2.0f);
    // Scaled time stands still from here. Real time gives 2 + 3 + 1 = 6 s, where a clock on scaled
    // time would give 3.
    Platform::Time::SetTimeScale(0.0f);
    world.RunFor(3.0f);
    Platform::Time::SetTimeScale(1.0f);
    world.RunFor(1.0f);
    EXPECT_NEAR(stats.TimeSinceLevelStarted(), 6.0f, 1e-3f) << "paused time counts";
}

// A chunk template of the given length, its origin on its open anchor.
Quorvane::ChunkView& MakeChunk(const std::string& name, float length) {
    Platform::GameObject& root = Platform::GameObject::Create(name);
    // Deactivated before the component is added, so the template itself does not become an active
    // chunk of the scene.
    root.SetActive(false);
    Platform::GameObject& open = Platform::GameObject::Create("Open");
    open.GetTransform().SetParent(&root.GetTransform(), false);
    Platform::GameObject& close = Platform::GameObject::Create("Close");
    close.GetTransform().SetParent(&root.GetTransform(), false);
    // The distance between the two anchors is what makes the chunk as long as asked.
    close.GetTransform().SetLocalPosition(Platform::Vector3(0.0f, 0.0f, length));
    auto& chunk = root.AddComponent<Quorvane::ChunkView>();
    chunk.SetAnchors(&open.GetTransform(), &close.GetTransform());
    return chunk;
}

// The truck's path position names the chunk it is on; each chunk further along than any before is
// announced once, and a truck that rolls back does not announce it again.
TEST_F(StatServiceTest, TheChunkUnderTheTruckIsNamedAndEachNewOneAnnounced) {
    Platform::ComponentRegistry registry;
    Quorvane::RegisterRoadComponents(registry);
    const Platform::ComponentRegistry::Scope scope{registry};
    Platform::Container container;
    // The factory is bound before Inject, so the container knows it when the controller is
    // injected.
    container.BindTemplateFactory<Quorvane::ChunkView>(
        [](const Platform::GameObject& original, Platform::Transform* parent) -> Platform::GameObject& {
            return Platform::Instantiate(original, parent, false);
        });
    Platform::GameObject& road = Platform::GameObject::Create("Road");
    auto& chunks = road.AddComponent<Quorvane::LevelController>();
    container.Inject(chunks);
    chunks.SetStartPart(&MakeChunk("Start", 40.0f));
    chunks.SetRoadParts({Platform::Ref<Quorvane::ChunkView>(MakeChunk("Straight", 60.0f)),
                         Platform::Ref<Quorvane::ChunkView>(MakeChunk("Hill", 60.0f))});
    chunks.SetFinishPart(&MakeChunk("Finish", 40.0f));
    // Two road parts go between start and finish, which makes 40 + 60 + 60 + 40 = 200 m, the
    // length of the path below.
    chunks.SetLength(2);
    chunks.Spawn();
    Platform::GameObject& level2 = Platform::GameObject::Create("Level2");
    // 200 m in 2 m steps: Start 0-40, Straight 40-100, Hill 100-160, Finish 160-200.
    RoadPathController& chunkedPath = Testing::AddStraightPath(level2, 100, 2.0f, 5, 90);
    // The path's own start is at 5 * 2 = 10, yet chunks are measured from path position 0: at 10
    // the truck is already a quarter into Start.
    chunkedPath.SetRoad(&road);

    int announced = 0;
    const Platform::Subscription subscription = stats.ChunkIncreased.Subscribe([&] { ++announced; });
    stats.LevelStart(chunkedPath);
    // Registration alone names the first chunk, before a position is set and without announcing
    // it.
    EXPECT_EQ(stats.CurrentChunkName(), "Start");
    // The rows run in order on one service. Chunk progress is (distance - chunk start) / chunk
    // length: 115 gives 15 / 60 = 0.25. A border belongs to the later chunk, so 40 is Straight at
    // 0. Rolling back to 90 lowers the index but leaves the count at 2, as does returning to Hill
    // at 130. Position 500 lies past the road and stays at the end of Finish.
    const struct {
        float distance;
        const char* name;
        int index;
        float progress;
        int announced;
    } cases[] = {
        {10.0f, "Start", 0, 0.25f, 0},          {40.0f, "Straight", 1, 0.0f, 1},
        {70.0f, "Straight", 1, 0.5f, 1},        {115.0f, "Hill", 2, 0.25f, 2},
        {90.0f, "Straight", 1, 5.0f / 6.0f, 2}, {130.0f, "Hill", 2, 0.5f, 2},
        {190.0f, "Finish", 3, 0.75f, 3},        {500.0f, "Finish", 3, 1.0f, 3},
    };
    for (const auto& c : cases) {
        stats.SetTruckZPosition(c.distance);
        EXPECT_EQ(stats.CurrentChunkName(), c.name) << "distance " << c.distance;
        EXPECT_EQ(stats.CurrentChunkIndex(), c.index) << "distance " << c.distance;
        EXPECT_NEAR(stats.CurrentChunkProgress(), c.progress, 1e-4f) << "distance " << c.distance;
        EXPECT_EQ(announced, c.announced) << "distance " << c.distance;
    }

    stats.Drop();
    EXPECT_EQ(stats.CurrentChunkName(), "");
    EXPECT_EQ(stats.CurrentChunkIndex(), 0);
    stats.LevelStart(path); // a road without chunks
    stats.SetTruckZPosition(60.0f);
    EXPECT_EQ(stats.CurrentChunkName(), "");
    EXPECT_EQ(announced, 3);
}

} // namespace
