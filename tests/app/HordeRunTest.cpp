/*
 * Plays the game headless on a manual clock and follows the horde from spawning through the chase
 * and charge to a win or a logged loss. SetUp starts the host, takes the services from its
 * container, subscribes the win and loss counters and steps until the truck is in Gears2. Time
 * moves only when a test calls Step or StepUntil, so conditions are read between frames. Derived
 * fixtures pick the level in their constructor, because SetUp starts it.
 */
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "core/GameContext.h"
#include "core/GameViewModel.h"
#include "core/MainSceneLauncher.h"
#include "core/PauseService.h"
#include "core/StatService.h"
#include "horde/HordeService.h"
#include "horde/ZombieAttachPoint.h"
#include "horde/ZombieBodyAnimation.h"
#include "horde/ZombieView.h"
#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/di/Container.h"
#include "platform/sdk/CameraShake.h"
#include "platform/sdk/DesktopSdk.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"
#include "ui/ZombieAlarmView.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

// The shipped game with the horde: zombies from the shipped template chase the shipped truck in its
// sections; a slow truck is caught, a fast one never is.
namespace {
namespace fs = std::filesystem;
using namespace Quorvane;
using GearsMode = TruckView::GearsModeType;

class HordeRunTest : public ::testing::Test {
protected:
    // Process id and test name keep the folders of parallel and successive tests apart, so no test
    // starts from another's saved level or events.
    HordeRunTest()
        : data(fs::temp_directory_path() /
               ("quorvane-horde-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        options.headless = true;
        options.dataDir = data.string();
    }
    ~HordeRunTest() override { fs::remove_all(data); }

    void SetUp() override {
        host.emplace(options, clock);
        std::string error;
        ASSERT_TRUE(host->Start(error)) << error;
        // Set after the host has started and before the level is chosen; the level is then begun
        // by the fixture's own call below.
        MainSceneLauncher::SetActiveForTests(false);
        Platform::Container& container = *host->Context().GetContainer();
        // These pointers are borrowed from the host's container and are valid only while the host
        // lives.
        game = &container.Resolve<GameViewModel>();
        horde = &container.Resolve<Services::HordeService>();
        trucks = &container.Resolve<Services::TruckService>();
        pause = &container.Resolve<Services::PauseService>();
        // The handlers capture this fixture, and the returned subscriptions are kept in a member
        // for the length of the test.
        subscriptions.push_back(game->Lose.Subscribe([this] { ++losses; }));
        subscriptions.push_back(game->Win.Subscribe([this] { ++wins; }));
        if (level.empty()) {
            game->StartCurrentLevel();
        } else {
            game->ForceStartLevel(level);
        }
        // Launched: the truck has left its start brake.
        ASSERT_TRUE(StepUntil(
            [this] {
                // The truck is tested for null first because it does not exist until the level has
                // been built.
                return trucks->Truck() != nullptr && trucks->Truck()->TargetGears() == GearsMode::Gears2;
            },
            20.0f));
    }

    // The clock moves first, so that the host's frame sees one frame time pass; the manual clock
    // does not move by itself.
    void Step() {
        clock.Advance(options.frameTime);
        host->Step();
    }
    // Checks before each step and once more after the last, so a condition that already holds
    // costs no step. With a frame time of 0.25, one second gives 4 steps and up to 5 checks. The
    // limit is in clock seconds, which pass even while the game is paused. Some callers use the
    // condition to sample a value at every frame.
    template <class Condition>
    bool StepUntil(Condition condition, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / options.frameTime); ++i) {
            if (condition()) {
                return true;
            }
            Step();
        }
        return condition();
    }

    // The zombies run in the truck's rear section, behind it.
    void SpawnBehindTheTruck(int count) {
        // The two-dimensional point takes the world's x and z, so its second number is a distance
        // along the road. A truck at x 1, z 50 puts the spawn point at (1, 44).
        const Platform::Vector3 at = trucks->TruckPosition();
        horde->Spawn(count, Platform::Vector2(at.x, at.z - 6.0f), 2.0f);
    }

    // Uses the truck without a null check, so call it only while a truck exists.
    int FilledPoints() const {
        std::vector<ZombieAttachPoint*> points;
        trucks->Truck()->GetGameObject().GetComponentsInChildren(points);
        int filled = 0;
        for (const ZombieAttachPoint* point : points) {
            filled += point->Filled() ? 1 : 0;
        }
        return filled;
    }

    // Reads the whole events file anew on each call, one JSON object per line, so the reasons of
    // all levels failed so far are returned in order. A file that cannot be opened gives an empty
    // list.
    std::vector<std::string> FailReasons() {
        std::vector<std::string> reasons;
        std::ifstream in(host->Sdk().EventsPath());
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json event = nlohmann::json::parse(line);
            if (event["call"] == "level_failed") {
                // "extra" is a string that itself holds JSON, hence the second parse: the text
                // {"fail_reason":"Slow"} gives Slow.
                reasons.push_back(nlohmann::json::parse(event["extra"].get<std::string>())["fail_reason"]);
            }
        }
        return reasons;
    }

    std::string level; // empty: the saved level (the first)
    fs::path data;
    CommandLine options;
    Platform::ManualClock clock;
    // Declared after the options and the clock it is built from, so it is destroyed before them.
    std::optional<GameHost> host;
    GameViewModel* game = nullptr;
    Services::HordeService* horde = nullptr;
    Services::TruckService* trucks = nullptr;
    Services::PauseService* pause = nullptr;
    // Declared after the host, so the subscriptions end while the view model they belong to still
    // exists.
    std::vector<Platform::Subscription> subscriptions;
    int losses = 0;
    int wins = 0;
};

TEST_F(HordeRunTest, TheTruckTemplateBringsItsSectionsAndAttachPoints) {
    EXPECT_EQ(horde->SectionCount(), 4u);
    std::vector<ZombieAttachPoint*> points;
    trucks->Truck()->GetGameObject().GetComponentsInChildren(points);
    EXPECT_EQ(points.size(), 6u);
}

TEST_F(HordeRunTest, SpawnedZombiesRunTheirClipWithSwingingLimbs) {
    SpawnBehindTheTruck(6);
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    // Phases are kept in the horde's order of iteration, and the second loop compares by position.
    // Only one step lies between the loops, so each zombie should meet its own earlier value.
    std::vector<float> swing;
    for (ZombieView& zombie : *horde) {
        const auto* animator = zombie.GetComponentInChildren<Platform::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_TRUE(animator->Enabled());
        // Jump is accepted too, since a zombie may already be leaping after ten frames.
        EXPECT_TRUE(animator->IsInState("Run") || animator->IsInState("Jump"))
            << animator->CurrentStateName();
        const auto* body = zombie.GetComponentInChildren<ZombieBodyAnimation>();
        ASSERT_NE(body, nullptr);
        swing.push_back(body->Phase());
    }
    // Fatal, because the loop below indexes this list once for each zombie.
    ASSERT_EQ(swing.size(), 6u);
    Step();
    std::size_t i = 0;
    for (ZombieView& zombie : *horde) {
        EXPECT_NE(zombie.GetComponentInChildren<ZombieBodyAnimation>()->Phase(), swing[i++])
            << "the run cycle moves on";
    }
}

TEST_F(HordeRunTest, ASlowTruckIsCaughtAndLostAsSlowExactlyOnce) {
    SpawnBehindTheTruck(12);
    // No step is taken before this check: spawned zombies must count as members at once.
    ASSERT_EQ(horde->Count(), 12);
    trucks->Truck()->SetGears(GearsMode::Brake);
    ASSERT_TRUE(StepUntil([this] { return horde->IsAggro(); }, 5.0f));
    // One more frame, so that the markers can appear after the horde has turned aggressive.
    Step();
    int markers = 0;
    for (ZombieView& zombie : *horde) {
        const auto* alarm = zombie.GetComponentInChildren<ZombieAlarmView>();
        markers += alarm != nullptr && alarm->Instance() != nullptr &&
                   alarm->Instance()->GetGameObject().ActiveSelf();
    }
    EXPECT_EQ(markers, 12) << "every aggressive zombie shows its marker";
    ASSERT_TRUE(StepUntil([this] { return horde->Charging(); }, 3.0f));
    ASSERT_TRUE(StepUntil([this] { return FilledPoints() > 0; }, 1.0f)) << "zombies leap onto the truck";
    ASSERT_TRUE(StepUntil([this] { return losses > 0; }, 10.0f));
    // Goes on for 300 frames after the loss, so that a second loss or a late win would show in the
    // counters.
    for (int i = 0; i < 300; ++i) {
        Step();
    }
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(FailReasons(), std::vector<std::string>{"Slow"});

    // What the lost level left behind is gone before the next truck drives.
    game->StartCurrentLevel();
    // Taken with no step since the restart. The wait below needs a truck that is neither null nor
    // this one, since the lost truck may still be there for some frames.
    const Platform::Ref<TruckView> lost(trucks->Truck());
    ASSERT_TRUE(
        StepUntil([&] { return trucks->Truck() != nullptr && trucks->Truck() != lost.Get(); }, 20.0f));
    EXPECT_EQ(horde->Count(), 0);
}

TEST_F(HordeRunTest, ATruckAboveSafeSpeedIsNeverTargeted) {
    // The truck must be fast before the zombies appear; one that was still gathering speed could
    // be targeted fairly.
    ASSERT_TRUE(StepUntil([this] { return trucks->Velocity() > 18.0f; }, 10.0f));
    SpawnBehindTheTruck(12);
    bool aggro = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Sampled at each frame and kept once true, so a brief spell of aggression cannot slip
            // by unseen before the win.
            aggro = aggro || horde->IsAggro();
            return wins > 0;
        },
        120.0f));
    EXPECT_FALSE(aggro);
    EXPECT_EQ(losses, 0);
    EXPECT_TRUE(FailReasons().empty());
}

TEST_F(HordeRunTest, CrossingTheFinishShakesTheCamera) {
    ASSERT_NE(Platform::CameraShake::Instance(), nullptr) << "the main scene's camera carries one";
    ASSERT_TRUE(
        StepUntil([this] { return trucks->Truck() != nullptr && trucks->Truck()->Finished(); }, 120.0f));
    float most = 0.0f;
    // The condition is never true, so the full half second is played and its result is of no use.
    // It records the highest shake, which a single reading at the end could miss.
    StepUntil(
        [&] {
            most = std::max(most, Platform::CameraShake::Instance()->Trauma());
            return false;
        },
        0.5f);
    EXPECT_GT(most, 0.4f);
}

// Level 2 as shipped: its standing zombies and pack join the horde as the truck passes, the ones
// in its lane die under it, and the truck at its cruising speed is never targeted.
class ShippedLevelHordeTest : public HordeRunTest {
protected:
    // The constructor runs before SetUp, which reads the level to decide how to start.
    ShippedLevelHordeTest() { level = "Level2"; }
};

TEST_F(ShippedLevelHordeTest, StandingZombiesJoinTheHordeAndThoseInTheTrucksWayDie) {
    Services::StatService& stats = host->Context().GetContainer()->Resolve<Services::StatService>();
    bool aggro = false;
    int mostMembers = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            aggro = aggro || horde->IsAggro();
            // The highest count is kept because zombies that die can lower it again before the
            // win.
            mostMembers = std::max(mostMembers, horde->Count());
            return wins > 0;
        },
        120.0f));
    EXPECT_EQ(stats.ZombieTotal(), 10);
    // Eight of the ten is enough, which leaves room for zombies that the truck kills before they
    // join.
    EXPECT_GE(mostMembers, 8);
    EXPECT_GE(stats.ZombieSlain(), 1);
    EXPECT_FALSE(aggro);
    EXPECT_EQ(losses, 0);
}

// Level 2 as shipped: its standing zombies join as the truck passes; then the truck brakes below
// AggroSpeed and the horde runs the whole charge chain, on game time.
class ShippedChargeTest : public ShippedLevelHordeTest {
protected:
    // Read from the game's own settings, so the expected times and speeds below follow the shipped
    // values when these are tuned.
    const Services::HordeService::Settings::AggroData& Aggro() {
        return host->Context().GetContainer()->Resolve<Services::HordeService::Settings>().Aggro();
    }
    GearsMode Gears() {
        // With no truck this also reads Neutral, so a wait for Neutral ends as well when the truck
        // is gone.
        return trucks->Truck() != nullptr ? trucks->Truck()->TargetGears() : GearsMode::Neutral;
    }
    // Drives until the first zombie has joined, then brakes until the horde charges; from there the
    // truck is out of gear, so the chain's own Brake shows.
    void BrakeIntoTheCharge() {
        ASSERT_TRUE(StepUntil([this] { return horde->Count() >= 1; }, 60.0f));
        ASSERT_TRUE(StepUntil(
            [this] {
                // The wait ends on a charge, but also on a win, a loss or a missing truck, so that
                // a failed approach stops early. The assertion after it then tells which one
                // happened.
                if (trucks->Truck() == nullptr || wins > 0) {
                    return true;
                }
                if (horde->Charging()) {
                    trucks->Truck()->SetGears(GearsMode::Neutral); // the chain's Brake shows
                    return true;
                }
                // Set anew at each frame, but after the check for the charge, so the test's own
                // Brake is never put back once the horde charges.
                trucks->Truck()->SetGears(GearsMode::Brake);
                return losses > 0;
            },
            30.0f));
        // A fatal failure leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(horde->Charging()) << "won " << wins << ", lost " << losses << " first";
        ASSERT_LT(trucks->Velocity(), Aggro().SafeSpeed());
    }
    // Game seconds until the condition holds; -1 when it does not within `seconds`.
    template <class Condition>
    float GameSecondsUntil(Condition condition, float seconds) {
        // The result is in game time, while the limit counts clock seconds; the two part during a
        // pause. The -1 cannot be mistaken for a measured time, which is zero or more.
        const float from = Platform::Time::TimeSinceStart();
        return StepUntil(condition, seconds) ? Platform::Time::TimeSinceStart() - from : -1.0f;
    }
};

TEST_F(ShippedChargeTest, ASlowTruckBrakesAfterTheJumpExplodesAfterTheDelayAndLosesOnceAsSlow) {
    ASSERT_NO_FATAL_FAILURE(BrakeIntoTheCharge());
    // Gears are seen only between frames, so the start and the end of a measured span may each be
    // off by about a frame.
    const float tolerance = 2.0f * options.frameTime;
    // The two measurements follow on from each other: no step is taken between them, so the
    // explosion's delay is counted from the frame in which Brake was seen.
    EXPECT_NEAR(GameSecondsUntil([this] { return Gears() == GearsMode::Brake; }, 5.0f),
                Aggro().JumpDuration(), tolerance);
    EXPECT_GT(FilledPoints(), 0) << "zombies are on the truck when it brakes";
    // The explosion lets the truck go limp.
    EXPECT_NEAR(GameSecondsUntil([this] { return Gears() == GearsMode::Neutral; }, 5.0f),
                Aggro().ExplosionDelay(), tolerance);
    ASSERT_TRUE(StepUntil([this] { return losses > 0; }, 10.0f));
    for (int i = 0; i < 300; ++i) {
        Step();
    }
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(FailReasons(), std::vector<std::string>{"Slow"});
}

TEST_F(ShippedChargeTest, APauseDuringTheChargeHoldsItAndItGoesOnFromWhereItStood) {
    ASSERT_NO_FATAL_FAILURE(BrakeIntoTheCharge());
    // Taken before the pause, so the span measured at the end includes it.
    const float chargedAt = Platform::Time::TimeSinceStart();
    Step();
    ASSERT_TRUE(pause->CanBePaused());
    pause->Pause();
    const float pausedAt = Platform::Time::TimeSinceStart();
    for (int i = 0; i < static_cast<int>(10.0f / options.frameTime); ++i) { // ten real seconds
        Step();
    }
    // Game time must stand still although the clock has moved on by ten seconds.
    EXPECT_FLOAT_EQ(Platform::Time::TimeSinceStart(), pausedAt);
    EXPECT_NE(Gears(), GearsMode::Brake);
    EXPECT_EQ(losses, 0);
    EXPECT_TRUE(horde->Charging());
    pause->Resume();
    ASSERT_TRUE(StepUntil([this] { return Gears() == GearsMode::Brake; }, 5.0f));
    // If the pause counted, the span would be ten seconds longer than the jump; if the charge
    // began anew on resuming, it would be longer by the time already spent.
    EXPECT_NEAR(Platform::Time::TimeSinceStart() - chargedAt, Aggro().JumpDuration(),
                2.0f * options.frameTime)
        << "the paused seconds do not count";
    ASSERT_TRUE(StepUntil([this] { return losses > 0; }, 10.0f));
    EXPECT_EQ(FailReasons(), std::vector<std::string>{"Slow"});
}

} // namespace
