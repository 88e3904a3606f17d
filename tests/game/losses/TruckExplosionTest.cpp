/*
 * Explodes the truck in a simulated level and follows what comes of it in order: the body is
 * tossed and the gears go to neutral at once, the burnt model replaces the intact one after
 * ActivateDelay, the lose command brakes after DeathDelay, and the loss is counted another
 * DeathDelay later. Explosions are set off on the truck itself, through the command, through
 * trucks and by a collision message. The first explosion settles the fail reason, and a finished
 * truck ignores them. Loss counts and reasons add up within a test, also across Respawn.
 */
#include "core/BaseCommandExtensions.h"
#include "core/TruckExplodeCommand.h"
#include "game/losses/LossWorld.h"
#include "platform/core/Time.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using LossTesting::FailReason;
using LossTesting::GearsMode;
using LossTesting::LossTest;
using Platform::Vector3;

using Strings = std::vector<std::string>;

TEST_F(LossTest, AnExplosionRunsItsWholeSequenceWithOrWithoutForce) {
    const struct {
        float force;
        FailReason reason;
        const char* name;
    } cases[] = {{5.0f, FailReason::Collision, "Collision"}, {0.0f, FailReason::Fall, "Fall"}};
    // Respawn does not reset the losses, so the first case must end at 1 and the second at 2.
    int expectedLosses = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Respawn();
        // A designer's offset that the wreck must not keep.
        const Vector3 computed = kit.body->CenterOfMass();
        kit.body->SetCenterOfMass(Vector3(0.0f, -0.8f, 0.5f));
        world.Step();
        // Starting from rest makes the velocity after the next step the explosion's alone.
        ASSERT_EQ(kit.body->Velocity(), Vector3(0.0f));

        Truck().Explode(c.force, c.reason);
        const double exploded = Platform::Time::TimeAsDouble();
        EXPECT_EQ(kit.body->CenterOfMass(), computed);
        EXPECT_EQ(Truck().TargetGears(), GearsMode::Neutral);
        EXPECT_EQ(rig.controller->Data().TargetData(), &cameraSettings.Death());
        EXPECT_TRUE(kit.effect->ActiveSelf());
        EXPECT_TRUE(kit.model->ActiveSelf()) << "the swap waits for the activate delay";
        EXPECT_FALSE(kit.burnt->ActiveSelf());

        // Away from the force point (0, -2, -1) below and behind, weakened by distance over radius 10.
        world.Step();
        const Vector3 away = Vector3(0.0f, 2.0f, 1.0f) / std::sqrt(5.0f);
        // The distance to the force point is sqrt(5), about 2.236, which leaves a factor of 0.776.
        // Force 5 therefore acts as about 3882, and force 0 gives no speed while the rest of the
        // sequence still runs.
        const float speed = SpeedFromForce(c.force * 1000.0f * (1.0f - std::sqrt(5.0f) / 10.0f));
        EXPECT_NEAR(kit.body->Velocity().y, away.y * speed, 1e-3f);
        EXPECT_NEAR(kit.body->Velocity().z, away.z * speed, 1e-3f);
        EXPECT_NEAR(kit.body->Velocity().x, 0.0f, 1e-4f);

        ASSERT_TRUE(world.StepUntil([this] { return kit.burnt->ActiveSelf(); }, 100));
        const double swap = Platform::Time::TimeAsDouble() - exploded;
        EXPECT_GE(swap, ActivateDelay - 1e-4);
        EXPECT_LT(swap, ActivateDelay + 2 * world.FrameTime());
        EXPECT_FALSE(kit.model->ActiveSelf());
        EXPECT_FALSE(kit.fall->Enabled());

        // The lose command after DeathDelay, the game flow's loss DeathDelay after that.
        ASSERT_TRUE(world.StepUntil([this] { return Truck().TargetGears() == GearsMode::Brake; }, 200));
        const double command = Platform::Time::TimeAsDouble() - exploded;
        EXPECT_GE(command, DeathDelay - 1e-4);
        EXPECT_LT(command, DeathDelay + 2 * world.FrameTime());
        EXPECT_EQ(losses, expectedLosses);
        // The helper measures from this moment, so the time already spent up to the command is
        // added to get the time since the explosion.
        const double loss = SecondsUntilLosses(++expectedLosses) + command;
        EXPECT_GE(loss, 2 * DeathDelay - 1e-4);
        // One frame more slack than for the command, since the loss is the second of two delays
        // run one after the other.
        EXPECT_LT(loss, 2 * DeathDelay + 3 * world.FrameTime());
        EXPECT_EQ(game->LastFailReason(), c.reason);
    }
    EXPECT_EQ(FailReasons(), (Strings{"Collision", "Fall"}));
}

TEST_F(LossTest, AnotherExplosionTossesAgainButTheFirstDecidesTheRun) {
    Truck().Explode(1.0f, FailReason::Collision);
    world.RunFor(0.5f);
    const Platform::Vector3 before = kit.body->Velocity();
    Truck().Explode(1.0f, FailReason::Fall);
    world.Step();
    EXPECT_NE(kit.body->Velocity(), before) << "tossed again";
    EXPECT_GT(SecondsUntilLosses(1), 0.0);
    // Long enough for the second explosion to bring its own loss, had it started a sequence too.
    world.RunFor(2 * DeathDelay);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(FailReasons(), Strings{"Collision"});
}

TEST_F(LossTest, TheExplodeCommandUsesTheDefaultForceOnlyWhenAsked) {
    auto& command = container.Resolve<Platform::IFactory<Quorvane::Commands::TruckExplodeCommand>>();
    // The default force is 7, so the expected push is 7000 * 0.776, about 5435, from the same
    // force point as above.
    const float full = SpeedFromForce(7.0f * 1000.0f * (1.0f - std::sqrt(5.0f) / 10.0f));
    for (const bool useForce : {true, false}) {
        Respawn();
        Quorvane::Commands::BaseCommandExtensions::Execute(command, useForce, FailReason::Slow);
        world.Step();
        EXPECT_TRUE(Exploded());
        EXPECT_NEAR(Platform::Math::Magnitude(kit.body->Velocity()), useForce ? full : 0.0f, 1e-3f)
            << useForce;
        // Waiting for the loss ends this run before the next Respawn; the running total is 1 with
        // force and 2 after the pass without.
        EXPECT_GT(SecondsUntilLosses(useForce ? 1 : 2), 0.0);
    }
    EXPECT_EQ(FailReasons(), (Strings{"Slow", "Slow"}));
}

TEST_F(LossTest, AFinishedTruckIgnoresEveryExplosion) {
    MoveTruck(FlowTesting::FinishZ);
    ASSERT_TRUE(world.StepUntil([this] { return Truck().Finished(); }, 5));
    auto& command = container.Resolve<Platform::IFactory<Quorvane::Commands::TruckExplodeCommand>>();
    Quorvane::Commands::BaseCommandExtensions::Execute(command, true, FailReason::Slow);
    trucks->Explode(3.0f, FailReason::Collision);
    Truck().Explode(3.0f, FailReason::Fall);
    // Twice DeathImpulse, so the hit is not ignored merely for being weak.
    LossTest::Send(*kit.collisionDeath, Hit(Obstacle("Barrier", "Instakill"), 2 * DeathImpulse));

    EXPECT_EQ(Truck().TargetGears(), GearsMode::Brake) << "the finish's brake stays";
    EXPECT_FALSE(Exploded());
    // Past the swap, but before the win unloads the level (and the burnt model with it).
    world.RunFor(2 * ActivateDelay);
    EXPECT_FALSE(kit.burnt->ActiveSelf());
    // Covers both death delays, so a loss started above would show, and leaves time for the win.
    world.RunFor(2 * DeathDelay + 4.0f);
    EXPECT_EQ(losses, 0);
    EXPECT_EQ(wins, 1);
}

} // namespace
