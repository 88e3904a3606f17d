/*
 * Lowers the truck below the road by hand and checks which of two height checks reacts, what the
 * truck does at once and which loss is recorded later. A moderate drop reaches only the fall
 * check, which brakes and loses, or merely coasts when losing is switched off. A drop past the
 * explosion height also blows the truck up. A drop takes effect at the next world step, when the
 * checks run.
 */
#include "game/losses/LossWorld.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using LossTesting::FailReason;
using LossTesting::GearsMode;
using LossTesting::LossTest;
using Platform::Vector3;

using Strings = std::vector<std::string>;

// The level's road path lies at height 0; its start, where the truck stands, is at z = 1.
class FallTest : public LossTest {
protected:
    // Changes only the height, so the truck keeps its place along the road.
    void Drop(float height) {
        Vector3 position = Truck().GetTransform().Position();
        position.y = height;
        Truck().GetTransform().SetPosition(position);
    }
};

TEST_F(FallTest, OnlyMoreThanTheLoseHeightBelowTheRoadCounts) {
    const struct {
        // The limit itself does not count: 5.0 below the road is still on it, 5.01 is a fall.
        float height;
        bool falls;
    } cases[] = {{-4.9f, false}, {-5.0f, false}, {-5.01f, true}, {3.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        Respawn();
        Drop(c.height);
        world.Step();
        EXPECT_EQ(kit.fall->Losed(), c.falls);
        EXPECT_EQ(Truck().TargetGears(), c.falls ? GearsMode::Brake : GearsMode::Gears2);
    }
}

TEST_F(FallTest, FallingOffTheRoadLosesWithFallAfterTheDeathDelay) {
    Drop(-6.0f);
    world.Step();
    const double fell = Platform::Time::TimeAsDouble();
    ASSERT_TRUE(kit.fall->Losed());
    EXPECT_EQ(Truck().TargetGears(), GearsMode::Brake) << "the lose command ran at once";
    EXPECT_EQ(rig.controller->Data().TargetData(), &cameraSettings.Death());
    EXPECT_FALSE(Exploded());

    ASSERT_GT(SecondsUntilLosses(1), 0.0);
    const double seconds = Platform::Time::TimeAsDouble() - fell;
    // The loss is due 1.5 s after the fall; the upper bound leaves two frames for stepping.
    EXPECT_GE(seconds, DeathDelay - 1e-4);
    EXPECT_LT(seconds, DeathDelay + 2 * world.FrameTime());
    world.RunFor(3.0f);
    EXPECT_EQ(losses, 1) << "the fall check triggers once";
    EXPECT_EQ(FailReasons(), Strings{"Fall"});
}

TEST_F(FallTest, WithoutLoseOnFallTheTruckOnlyCoastsOnce) {
    Respawn(false);
    Drop(-6.0f);
    world.Step();
    EXPECT_TRUE(kit.fall->Losed());
    EXPECT_EQ(Truck().TargetGears(), GearsMode::Neutral);
    // Put back into gear so that a second switch to Neutral would show.
    Truck().SetGears(GearsMode::Gears2);
    world.RunFor(3 * DeathDelay);
    EXPECT_EQ(Truck().TargetGears(), GearsMode::Gears2) << "Neutral is set once, not every frame";
    EXPECT_FALSE(Exploded());
    EXPECT_EQ(losses, 0);
    EXPECT_EQ(Count("level_failed"), 0u);
}

TEST_F(FallTest, BelowTheExplosionHeightTheTruckExplodesWithoutForceAndLosesWithFall) {
    // With losing switched off in the fall check, the Fall loss below can only come from the
    // height check.
    Respawn(false);
    Drop(ExplosionHeight - 0.5f);
    world.Step();
    const double fell = Platform::Time::TimeAsDouble();
    EXPECT_TRUE(Exploded());
    EXPECT_FALSE(kit.height->Enabled()) << "the height check fires once";
    EXPECT_EQ(Truck().TargetGears(), GearsMode::Neutral);
    world.Step();
    EXPECT_EQ(kit.body->Velocity(), Vector3(0.0f)) << "no tossing force";

    ASSERT_GT(SecondsUntilLosses(1), 0.0);
    const double seconds = Platform::Time::TimeAsDouble() - fell;
    // The explosion path takes two death delays, 3 s, where a plain fall takes one.
    EXPECT_GE(seconds, 2 * DeathDelay - 1e-4);
    EXPECT_LT(seconds, 2 * DeathDelay + 3 * world.FrameTime());
    world.RunFor(3 * DeathDelay);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(FailReasons(), Strings{"Fall"});
}

} // namespace
