/*
 * Turns hits on the truck into explosions and checks the Collision loss that follows. All tests
 * but the last build a collision by hand with Hit on an Obstacle and pass it straight to the
 * collision death component with Send; the last lets the physics world deliver it. Results are
 * read from the effect object, the log, the body's velocity and the recorded losses. The velocity
 * needs a world step to show the toss, and the loss needs the delays to run out.
 */
#include "game/losses/LossWorld.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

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

// The info lines of the log that start with `prefix`.
Strings Logged(const Testing::LogCapture& log, const std::string& prefix) {
    Strings lines;
    for (const Testing::LogCapture::Line& line : log.Lines()) {
        if (line.level == Platform::LogLevel::Info && line.message.starts_with(prefix)) {
            lines.push_back(line.message);
        }
    }
    return lines;
}

TEST_F(LossTest, OnlyAHardEnoughHitOnAListedTagExplodes) {
    const struct {
        const char* tag;
        float impulse;
        bool explodes;
    } cases[] = {
        {"Instakill", DeathImpulse, true},
        {"Instakill", std::nextafter(DeathImpulse, 0.0f), false},
        {"Instakill", 0.0f, false},
        {"Untagged", 10 * DeathImpulse, false},
        {"instakill", 10 * DeathImpulse, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.impulse));
        // A run ends only once and an exploded kit stays exploded, so each case gets a new run and
        // truck.
        Respawn();
        log.Clear();
        Send(*kit.collisionDeath, Hit(Obstacle("Barrier", c.tag), c.impulse));
        EXPECT_EQ(Exploded(), c.explodes);
        EXPECT_EQ(Truck().TargetGears(), c.explodes ? GearsMode::Neutral : GearsMode::Gears2);
        EXPECT_EQ(Logged(log, "Barrier:").size(), c.explodes ? 1u : 0u);
    }
}

TEST_F(LossTest, AHardHitExplodesWithTheTagsForceAndLosesAfterTwoDeathDelays) {
    Platform::Collider& barrier = Obstacle("Barrier", "Instakill");
    Send(*kit.collisionDeath, Hit(barrier, 6000.5f));
    EXPECT_TRUE(Exploded());
    EXPECT_EQ(Logged(log, "Barrier"), Strings{"Barrier:6000.5"});

    world.Step();
    // The force point is 2 m below and 1 m behind the root, so sqrt(5), about 2.24 m, away. With
    // radius 10 that leaves 1 - 0.224 = 0.776 of the force: 4 * 1000 * 0.776 is about 3106,
    // applied for one fixed step.
    const float speed = SpeedFromForce(4.0f * 1000.0f * (1.0f - std::sqrt(5.0f) / 10.0f));
    EXPECT_NEAR(Platform::Math::Magnitude(kit.body->Velocity()), speed, 1e-4f);

    // The step above already used one frame of the delay before this timing starts, so it is added
    // back.
    const double seconds = SecondsUntilLosses(1) + world.FrameTime();
    EXPECT_GE(seconds, 2 * DeathDelay - 1e-4);
    EXPECT_LT(seconds, 2 * DeathDelay + 3 * world.FrameTime());
    EXPECT_EQ(FailReasons(), Strings{"Collision"});
}

TEST_F(LossTest, EveryMatchingTagEntryExplodesTheTruck) {
    ReadSettings(R"({"_collisionDeath": {"_tagExplForces": [
        {"_tag": "Instakill", "_explosionForce": 2}, {"_tag": "Spikes", "_explosionForce": 100},
        {"_tag": "Instakill", "_explosionForce": 3}]}})");
    // An impulse equal to the threshold is enough, and a line is logged for each matching entry.
    Send(*kit.collisionDeath, Hit(Obstacle("Saw", "Instakill"), DeathImpulse));

    EXPECT_EQ(Logged(log, "Saw"), (Strings{"Saw:5000", "Saw:5000"}));
    world.Step();
    // Both tosses land in the same step; the Spikes entry adds nothing.
    const float speed = SpeedFromForce(5.0f * 1000.0f * (1.0f - std::sqrt(5.0f) / 10.0f));
    EXPECT_NEAR(Platform::Math::Magnitude(kit.body->Velocity()), speed, 1e-4f);
    // The helper gives -1 when it times out, so a positive value means the loss came.
    EXPECT_GT(SecondsUntilLosses(1), 0.0);
    world.RunFor(3 * DeathDelay);
    EXPECT_EQ(FailReasons(), Strings{"Collision"}) << "the run ends once";
}

TEST_F(LossTest, EveryHardCollisionExplodesAgainButTheRunEndsOnce) {
    Platform::Collider& barrier = Obstacle("Barrier", "Instakill");
    Send(*kit.collisionDeath, Hit(barrier, DeathImpulse));
    // 0.2 s is well within the 1.5 s death delay, so the second hit lands while the first loss is
    // still pending.
    world.RunFor(0.2f);
    Send(*kit.collisionDeath, Hit(barrier, DeathImpulse));
    EXPECT_EQ(Logged(log, "Barrier:").size(), 2u);
    EXPECT_GT(SecondsUntilLosses(1), 0.0);
    world.RunFor(3 * DeathDelay);
    EXPECT_EQ(losses, 1);
}

// The truck's collider sits on a child; the physics world reports the hit to the root.
TEST_F(LossTest, ABoxDroppedOnTheTruckInThePhysicsWorldExplodesIt) {
    // The box carries about 100 * 10 = 1000 of momentum, too little for the usual threshold of
    // 5000.
    ReadSettings(R"({"_collisionDeath": {"_deathImpulse": 50}})");
    // A kinematic body is not pushed aside by the box.
    kit.body->SetKinematic(true);
    Platform::GameObject& box = Obstacle("Crusher", "Instakill").GetGameObject();
    box.GetTransform().SetPosition(Truck().GetTransform().Position() + Vector3(0.0f, 3.0f, 0.0f));
    auto& body = box.AddComponent<Platform::Rigidbody>();
    body.SetMass(100.0f);
    body.SetVelocity(Vector3(0.0f, -10.0f, 0.0f));

    ASSERT_TRUE(world.StepUntil([this] { return Exploded(); }, 50));
    EXPECT_EQ(Logged(log, "Crusher:").size(), 1u);
    EXPECT_GT(SecondsUntilLosses(1), 0.0);
    EXPECT_EQ(FailReasons(), Strings{"Collision"});
}

} // namespace
