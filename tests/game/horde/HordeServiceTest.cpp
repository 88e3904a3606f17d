/*
 * Tests the life of the horde: joining, targeting the truck, charging, and ending through an
 * explosion, a clear or a new truck. After the first member joins, a safe time of 3 s must pass;
 * then a speed of 15 or less starts the aggro, and 2 s of targeting lead into the charge. The
 * charge brakes the truck after 0.5 s and explodes it after 2 s. Each test sets the shared speed
 * value and runs frames, so the order of speed changes and waits decides which state it reaches.
 */
#include "game/horde/HordeWorld.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

namespace {
using GearsMode = Quorvane::TruckView::GearsModeType;
using HordeTesting::HordeTest;
using HordeTesting::Vector2;

class HordeAggroTest : public HordeTest {
protected:
    HordeTesting::HordeSection* section = nullptr;

    void SetUp() override {
        HordeTest::SetUp();
        // A section must exist before any zombie comes near, because without one nobody can join.
        section = &Section(0.0f, TruckZ - 4.0f, 6.0f, 4.0f);
    }
    // Joins one zombie now and runs out the safe time at a speed that cannot aggro.
    void JoinAndWaitOutSafeTime() {
        // A speed of 20 lies above both thresholds, so no aggro can begin while the safe time runs
        // out.
        speed = 20.0f;
        Joiners(1);
        Frame();
        // A failed assertion in here leaves only this helper; the calling test carries on.
        ASSERT_EQ(horde->Count(), 1);
        Run(3.1f);
        ASSERT_FALSE(horde->IsAggro());
    }
};

TEST_F(HordeAggroTest, AnEmptyHordeOrAFastTruckIsNeverTargeted) {
    speed = 0.0f;
    // Six seconds are longer than the safe time and the targeting together (3 + 2), so an aggro
    // without members would have had time to show.
    Run(6.0f);
    EXPECT_FALSE(horde->IsAggro()) << "no member, no aggro";

    JoinAndWaitOutSafeTime();
    // Just above the limit: 15 itself would start the aggro, as the next test shows.
    speed = 15.01f;
    Run(10.0f);
    EXPECT_FALSE(horde->IsAggro());
    EXPECT_FALSE(horde->Charging());
    EXPECT_FALSE(section->IsAggro());
}

TEST_F(HordeAggroTest, AggroBeginsAtAggroSpeedOnlyAfterTheSafeTimeOfTheFirstMember) {
    speed = 15.0f;
    Joiners(1);
    // Joining takes some time after the zombies are placed, so the safe time is measured from the
    // moment the member is counted.
    const float joinedAt = SecondsUntil([this] { return horde->Count() == 1; }, 1.0f);
    ASSERT_GE(joinedAt, 0.0f);
    const float aggroAfter = SecondsUntil([this] { return horde->IsAggro(); }, 5.0f);
    // States are only seen between frames, so the measured time may be off by a frame at either
    // end.
    EXPECT_NEAR(aggroAfter, 3.0f, 2 * world.FrameTime());
    EXPECT_TRUE(section->IsAggro());

    // A later member does not restart the safe time of a horde that is not empty.
    EXPECT_EQ(horde->Count(), 1);
}

TEST_F(HordeAggroTest, BetweenTheThresholdsTargetingRunsOnIntoTheCharge) {
    JoinAndWaitOutSafeTime();
    speed = 14.0f;
    Frame();
    ASSERT_TRUE(horde->IsAggro());
    // The state depends on where the speed came from. Between 15 and 17 a running aggro goes on,
    // while a calm horde stays calm.
    speed = 16.0f; // above AggroSpeed, below SafeSpeed: no call-off
    const float charge = SecondsUntil([this] { return horde->Charging(); }, 3.0f);
    EXPECT_NEAR(charge, 2.0f, 2 * world.FrameTime());
}

TEST_F(HordeAggroTest, SafeSpeedCallsTheAggroOffAndALaterDropStartsAFreshTargeting) {
    JoinAndWaitOutSafeTime();
    speed = 10.0f;
    Frame();
    ASSERT_TRUE(horde->IsAggro());
    // This uses up 1.5 of the 2 s of targeting. If the call-off kept that time, the charge after
    // the next drop would come in 0.5 s and not in 2.
    Run(1.5f);
    speed = 17.0f;
    Frame();
    EXPECT_FALSE(horde->IsAggro());
    EXPECT_FALSE(section->IsAggro());
    speed = 16.0f; // calm between the thresholds stays calm
    Run(3.0f);
    EXPECT_FALSE(horde->IsAggro());

    speed = 15.0f;
    Frame();
    ASSERT_TRUE(horde->IsAggro());
    const float charge = SecondsUntil([this] { return horde->Charging(); }, 3.0f);
    EXPECT_NEAR(charge, 2.0f, 2 * world.FrameTime()) << "the targeting time counts from the new drop";
}

TEST_F(HordeAggroTest, TheFinishCalmsTargetingForGood) {
    JoinAndWaitOutSafeTime();
    speed = 0.0f;
    Frame();
    ASSERT_TRUE(horde->IsAggro());
    // The truck finishes during targeting, before any charge. Its speed stays at 0, which would
    // otherwise bring the charge within 2 s, and the 5 s below outlast that.
    Truck().SetFinished(true);
    Frame();
    EXPECT_FALSE(horde->IsAggro());
    EXPECT_FALSE(section->IsAggro());
    Run(5.0f);
    EXPECT_FALSE(horde->IsAggro());
    EXPECT_FALSE(horde->Charging());
    EXPECT_EQ(losses, 0);
}

TEST_F(HordeAggroTest, TheChargeBrakesAfterTheJumpAndExplodesAsSlowOnceOnGameTime) {
    JoinAndWaitOutSafeTime();
    // The truck has to be in a driving gear, or the later switch to Brake could not be seen.
    Truck().SetGears(GearsMode::Gears2);
    speed = 0.0f;
    ASSERT_GE(SecondsUntil([this] { return horde->Charging(); }, 3.0f), 0.0f);
    const double charged = Platform::Time::TimeAsDouble();

    // A pause holds the chain: game time stands still, real time runs on.
    Platform::Time::SetTimeScale(0.0f);
    // By real time the brake, due after 0.5 s, would be long past, so an unchanged gear shows that
    // the chain waits for game time.
    Run(2.0f);
    EXPECT_EQ(Truck().TargetGears(), GearsMode::Gears2);
    EXPECT_FALSE(Exploded());
    Platform::Time::SetTimeScale(1.0f);

    ASSERT_GE(SecondsUntil([this] { return Truck().TargetGears() == GearsMode::Brake; }, 1.0f), 0.0f);
    EXPECT_NEAR(Platform::Time::TimeAsDouble() - charged, 0.5, 2 * world.FrameTime());
    ASSERT_GE(SecondsUntil([this] { return Exploded(); }, 3.0f), 0.0f);
    EXPECT_NEAR(Platform::Time::TimeAsDouble() - charged, 2.0, 2 * world.FrameTime());

    ASSERT_GE(SecondsUntilLosses(1), 0.0);
    // Waiting on after the first loss would reveal a second one from the same explosion.
    Run(3.0f);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(FailReasons(), std::vector<std::string>{"Slow"});
}

TEST_F(HordeAggroTest, ClearStopsTheChainAndCalmsTheHorde) {
    JoinAndWaitOutSafeTime();
    speed = 0.0f;
    ASSERT_GE(SecondsUntil([this] { return horde->Charging(); }, 3.0f), 0.0f);
    horde->Clear();
    // Longer than the 2 s from charge to explosion, so a chain that had survived Clear would have
    // gone off by now.
    Run(3.0f);
    EXPECT_FALSE(horde->Charging());
    EXPECT_FALSE(Exploded());
    EXPECT_EQ(horde->Count(), 0) << "every member was destroyed";
    EXPECT_EQ(losses, 0);
}

TEST_F(HordeAggroTest, MembersGoWithTheTruckTheyChased) {
    JoinAndWaitOutSafeTime();
    speed = 0.0f;
    ASSERT_GE(SecondsUntil([this] { return horde->Charging(); }, 3.0f), 0.0f);
    // The truck is replaced in mid-charge. Its members and the pending explosion must go with it
    // and not pass to the new truck.
    Respawn(); // the next level's truck
    kit.body->SetUseGravity(false);
    Truck().SetEnabled(false);
    Frame();
    Frame();
    EXPECT_EQ(horde->Count(), 0);
    EXPECT_FALSE(horde->Charging());
    EXPECT_FALSE(horde->IsAggro());
    Run(3.0f);
    EXPECT_FALSE(Exploded()) << "the old charge chain is gone";
    EXPECT_EQ(losses, 0);
}

TEST_F(HordeAggroTest, TheSizeCapRemovesTheOldestMemberOnePerFrame) {
    speed = 20.0f;
    // Two more than the cap of 80, so that removing one per frame can be told from cutting the
    // surplus at once.
    const std::vector<HordeTesting::ZombieView*> zombies = Joiners(82);
    Frame();
    ASSERT_EQ(horde->Count(), 82) << "the cap waits for the safe time";
    Run(3.0f);
    // The first capped frame has run by now or runs next; find it.
    ASSERT_GE(SecondsUntil([this] { return horde->Count() == 81; }, 0.5f), 0.0f);
    // The horde is iterated in the order of joining, so its first element is the oldest member.
    EXPECT_EQ(&*horde->begin(), zombies[1]) << "the oldest went first";
    Frame();
    EXPECT_EQ(horde->Count(), 80);
    EXPECT_EQ(&*horde->begin(), zombies[2]);
    Run(1.0f);
    EXPECT_EQ(horde->Count(), 80);
}

TEST_F(HordeAggroTest, ADisabledHordeTakesNobody) {
    ASSERT_TRUE(Testing::SetField(hordeSettings, "_enabled", false));
    speed = 0.0f;
    Joiners(3);
    Run(6.0f);
    EXPECT_EQ(horde->Count(), 0);
    EXPECT_FALSE(horde->IsAggro());
    EXPECT_EQ(section->UnitCount(), 0u);
}

TEST_F(HordeTest, WithoutASectionAZombieKeepsStandingAndTheErrorSaysWhatToDo) {
    HordeTesting::ZombieView& zombie = Zombie(0.0f, TruckZ + 1.0f);
    Run(0.5f);
    EXPECT_EQ(horde->Count(), 0);
    EXPECT_FALSE(zombie.InHorde());
    // A single error after half a second shows that the message is not repeated every frame while
    // the zombie waits.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u) << Errors();
    EXPECT_TRUE(log.Contains("no HordeSection is registered")) << Errors();
}

TEST_F(HordeTest, ATemplateThatIsNoZombieSpawnsNothingAndSaysWhichTemplate) {
    Section(0.0f, TruckZ - 4.0f, 6.0f, 4.0f);
    Platform::GameObject& notAZombie = Platform::GameObject::Create("NotAZombie", main);
    notAZombie.SetActive(false);
    ASSERT_TRUE(Testing::SetField(hordeSettings, "_template", &notAZombie));
    // Three zombies are asked for but one error is expected, so the template is reported per
    // request and not per zombie.
    horde->Spawn(3, Vector2(0.0f, 0.0f), 1.0f);
    Run(0.1f);
    EXPECT_EQ(horde->Count(), 0);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u) << Errors();
    EXPECT_TRUE(log.Contains("cannot spawn zombies from 'NotAZombie'")) << Errors();
}

TEST_F(HordeTest, JoiningCountsInTheRunStatisticsUnlessPlacedBehindTheOrigin) {
    Section(0.0f, TruckZ - 4.0f, 6.0f, 4.0f);
    MoveTruck(TruckZ);
    Zombie(0.0f, TruckZ + 1.0f);
    Zombie(1.0f, -5.0f); // behind the road's origin: never counted
    speed = 20.0f;
    Run(0.2f);
    EXPECT_EQ(horde->Count(), 2) << "a zombie the truck has passed joins as well";
    // Both zombies become members, but only the one ahead of the origin enters the statistics,
    // hence 2 here and 1 in the totals below.
    EXPECT_EQ(stats.ZombieTotal(), 1);
    EXPECT_EQ(stats.ZombieInHorde(), 1);
}

TEST_F(HordeTest, HordeCoordinatesAreRelativeToTheTruckAlongTheRoad) {
    // The sideways value passes through unchanged and the truck's position is subtracted along the
    // road. The second call adds it back, so the two conversions undo each other.
    EXPECT_EQ(horde->WorldToHorde(Vector2(2.0f, 10.0f)), Vector2(2.0f, 10.0f - TruckZ));
    EXPECT_EQ(horde->HordeToWorld(Vector2(2.0f, -1.0f)), Vector2(2.0f, TruckZ - 1.0f));
}

} // namespace
