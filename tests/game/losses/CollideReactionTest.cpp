/*
 * Attaches collision reactions to the truck of a started level, sends them collisions of chosen
 * layer and impulse, and checks gears, steering, lose objects and recorded losses. A losing
 * reaction brakes the truck and ends the run after a delay, while a disabling one cuts engine or
 * steering and lets the run go on. Tests that loop over cases respawn the truck first, so each
 * case attaches its reaction to a fresh one.
 */
#include "game/losses/LossWorld.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"
#include "truck/DisableCarOnCollision.h"
#include "truck/DoSomethingOnCollide.h"
#include "truck/LoseOnCollision.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using LossTesting::FailReason;
using LossTesting::GearsMode;
using LossTesting::LossTest;
using LossTesting::ReadFields;
using Platform::GameObject;
using Quorvane::DoSomethingOnCollide;

using Strings = std::vector<std::string>;

// The JSON masks below are built from these: 1 << 6 = 64, 1 << 3 = 8, and 72 for both.
constexpr int ObstacleLayer = 6;
constexpr int CarLayer = 3;

TEST(GetTransformPathTest, NamesFromTheRootDown) {
    Testing::TestWorld world;
    GameObject& root = GameObject::Create("Road");
    GameObject& child = GameObject::Create("Barrier");
    child.GetTransform().SetParent(&root.GetTransform(), false);
    GameObject& grandchild = GameObject::Create("Post");
    grandchild.GetTransform().SetParent(&child.GetTransform(), false);
    // A root's path is its bare name, with no leading slash.
    EXPECT_EQ(DoSomethingOnCollide::GetTransformPath(root.GetTransform()), "Road");
    EXPECT_EQ(DoSomethingOnCollide::GetTransformPath(grandchild.GetTransform()), "Road/Barrier/Post");
}

class CollideReactionTest : public LossTest {
protected:
    // Injects first and then lays the given JSON over the component's defaults, so a field left
    // out keeps its default. Calling it again on the same truck adds a second, independent
    // reaction.
    Quorvane::LoseOnCollision& AddLose(const char* fields) {
        auto& lose = Truck().GetGameObject().AddComponent<Quorvane::LoseOnCollision>();
        container.Inject(lose);
        ReadFields(lose, fields);
        return lose;
    }
    Quorvane::DisableCarOnCollision& AddDisable(const char* fields) {
        auto& disable = Truck().GetGameObject().AddComponent<Quorvane::DisableCarOnCollision>();
        container.Inject(disable);
        ReadFields(disable, fields);
        return disable;
    }
    // Reads one child, Smoke, as the sign that the lose objects are on; the truck must have a
    // child of that name.
    bool LoseObjectsOn() { return Truck().GetTransform().Find("Smoke")->GetGameObject().ActiveSelf(); }
};

TEST_F(CollideReactionTest, OnlyACollisionOnAMaskedLayerWithEnoughImpulseCounts) {
    // The impulse limit is inclusive: 10 counts and 9.999 does not. Layers 0 and 31 are the two
    // ends of a 32-bit mask and lie outside 72, so even an impulse of 50 is ignored there.
    const struct {
        int layer;
        float impulse;
        bool counts;
    } cases[] = {
        {ObstacleLayer, 10.0f, true},
        {CarLayer, 50.0f, true},
        {ObstacleLayer, 9.999f, false},
        {0, 50.0f, false},
        {31, 50.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.layer) + " " + std::to_string(c.impulse));
        // A truck braked by the previous case would hide whether this collision changed anything.
        Respawn();
        // Layers 3 and 6.
        auto& lose = AddLose(R"({"_layerMask": 72, "_minCollisionImpulse": 10})");
        ASSERT_NE(lose.Truck(), nullptr);
        Send(lose, Hit(Obstacle("Wall", "Untagged", c.layer), c.impulse));
        EXPECT_EQ(lose.Collided(), c.counts);
        EXPECT_EQ(Truck().TargetGears(), c.counts ? GearsMode::Brake : GearsMode::Gears2);
    }
}

TEST_F(CollideReactionTest, ALoseColliderLosesWithCollisionAfterTheDeathDelayOnce) {
    auto& lose = AddLose(R"({"_layerMask": 64})");
    EXPECT_TRUE(lose.SingleCollision());
    Platform::Collider& wall = Obstacle("Wall", "Untagged", ObstacleLayer);
    Send(lose, Hit(wall, 1.0f));
    const double hit = Platform::Time::TimeAsDouble();
    EXPECT_TRUE(LoseObjectsOn());
    EXPECT_FALSE(Exploded()) << "no explosion on this path";
    // A repeat during the delay must neither restart it nor queue a second loss.
    Send(lose, Hit(wall, 1.0f));

    ASSERT_GT(SecondsUntilLosses(1), 0.0);
    const double seconds = Platform::Time::TimeAsDouble() - hit;
    EXPECT_GE(seconds, DeathDelay - 1e-4);
    EXPECT_LT(seconds, DeathDelay + 2 * world.FrameTime());
    // Waits two more delays, so that a second loss would have time to show up.
    world.RunFor(2 * DeathDelay);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(FailReasons(), Strings{"Collision"});
}

TEST_F(CollideReactionTest, WithoutSingleCollisionEveryCountingCollisionAsksAgainButTheRunEndsOnce) {
    auto& lose = AddLose(R"({"_layerMask": 64, "_singleCollision": false})");
    Platform::Collider& wall = Obstacle("Wall", "Untagged", ObstacleLayer);
    for (int i = 0; i < 3; ++i) {
        Send(lose, Hit(wall, 1.0f));
        world.RunFor(0.1f);
    }
    // Collided latches only in single-collision mode. Here it stays false, so the reaction passes
    // on each of the three hits, at about 0, 0.1 and 0.2 s, and the run itself accepts just the
    // first.
    EXPECT_FALSE(lose.Collided());
    EXPECT_GT(SecondsUntilLosses(1), 0.0);
    world.RunFor(3 * DeathDelay);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(FailReasons(), Strings{"Collision"});
    EXPECT_EQ(log.Count(Platform::LogLevel::Debug), 2u) << "the two later requests are dropped";
}

TEST_F(CollideReactionTest, ALoggingReactionNamesTheImpulseItselfAndTheOtherPath) {
    auto& lose = AddLose(R"({"_layerMask": 64, "_logImpulse": true})");
    GameObject& road = GameObject::Create("Road", Truck().GetGameObject().GetScene());
    Platform::Collider& post = Obstacle("Post", "Untagged", ObstacleLayer);
    post.GetTransform().SetParent(&road.GetTransform(), false);
    // Drops what the setup logged, so the match below can come only from this collision.
    log.Clear();
    Send(lose, Hit(post, 12.5f));
    EXPECT_TRUE(log.Contains("Collision impulse 12.5 from 'Truck(Clone)' to 'Road/Post'"));

    // Both reactions now sit on the truck, but the hit is sent to the quiet one alone.
    auto& quiet = AddLose(R"({"_layerMask": 64})");
    log.Clear();
    Send(quiet, Hit(post, 12.5f));
    EXPECT_FALSE(log.Contains("Collision impulse"));
}

TEST_F(CollideReactionTest, ADisablingColliderCutsTheEngineOrTheSteeringAndTheRunGoesOn) {
    const struct {
        const char* fields;
        bool engine;
        bool steering;
    } cases[] = {
        {R"({"_layerMask": 8})", true, false},
        {R"({"_layerMask": 8, "_disableEngine": false, "_disableSteering": true})", false, true},
        {R"({"_layerMask": 8, "_disableSteering": true})", true, true},
    };
    // The first case shows the defaults: engine cut, steering kept. The lose objects go with the
    // engine, so cutting only the steering leaves them off.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        Respawn();
        auto& disable = AddDisable(c.fields);
        ASSERT_EQ(disable.Truck(), &Truck());
        Platform::Collider& car = Obstacle("Car", "Untagged", CarLayer);
        Send(disable, Hit(car, 1.0f));
        EXPECT_EQ(LoseObjectsOn(), c.engine);
        // Neutral lets the truck roll on, unlike the Brake of a losing collision.
        EXPECT_EQ(Truck().TargetGears(), c.engine ? GearsMode::Neutral : GearsMode::Gears2);
        EXPECT_EQ(Truck().SteeringEnabled(), !c.steering);

        // Only the first collision counts.
        Truck().SetGears(GearsMode::Gears2);
        // The gear was put back by hand, so a reaction that fired twice would show as Neutral
        // again in the cases that cut the engine.
        Send(disable, Hit(car, 1.0f));
        EXPECT_EQ(Truck().TargetGears(), GearsMode::Gears2);
    }
    // Long enough for a delayed loss to arrive, had a disabling collision asked for one.
    world.RunFor(3 * DeathDelay);
    EXPECT_EQ(losses, 0);
}

} // namespace
