/*
 * Checks how the finish volume reacts to what enters it, in a loaded level with physics running.
 * SetUp parks the truck short of the volume, in gear and with the level timer running; a test then
 * moves a body into the volume by setting its position and steps the world. From the truck's entry
 * a three-second wait leads to the win, which the tests measure in game time and, across a pause,
 * in real time. Wins and logged events are read through the FlowTest fixture.
 */
#include "game/flow/FlowWorld.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {
using FlowTesting::FinishZ;
using FlowTesting::FlowTest;
using GearsMode = Quorvane::TruckView::GearsModeType;
using Platform::GameObject;
using Platform::Vector3;

class FinishTest : public FlowTest {
protected:
    Quorvane::FinishController* finish = nullptr;

    void SetUp() override {
        FlowTest::SetUp();
        game->StartCurrentLevel();
        ASSERT_TRUE(StepUntilStarted());
        finish = Finish();
        ASSERT_NE(finish, nullptr);
        // The hull is 4 long, so at z = 3 the truck covers z = 1 to 5, clear of the finish volume
        // at 8.5 to 9.5. The step at the end lets a frame pass out here, so the entry falls within
        // the test.
        MoveTruck(3.0f);
        Truck().SetGears(GearsMode::Gears2);
        timer.Start(30.0f);
        world.Step();
    }

    GameObject& Fireworks() const {
        // Searches the scene of the finish, where the level builder puts the fireworks as a root
        // object.
        for (GameObject* root : finish->GetGameObject().GetScene()->RootObjects()) {
            if (root->Name() == "Fireworks") {
                return *root;
            }
        }
        throw std::logic_error("the level has no fireworks");
    }
    bool TruckWinObjectsOn() { return Truck().GetTransform().Find("Confetti")->GetGameObject().ActiveSelf(); }

    // A body with its collider on a child, like every car; with `parented` false the collider is a root.
    GameObject& Car(const char* name, bool parented) {
        GameObject& car = GameObject::Create(name);
        car.GetTransform().SetPosition(Vector3(0.0f, 0.5f, 3.0f));
        auto& body = car.AddComponent<Platform::Rigidbody>();
        // Kinematic and without gravity, the car stays exactly where the test puts it.
        body.SetKinematic(true);
        body.SetUseGravity(false);
        if (!parented) {
            car.AddComponent<Platform::BoxCollider>().SetSize(Vector3(2.0f, 1.0f, 4.0f));
            return car;
        }
        GameObject& hull = GameObject::Create("Hull");
        hull.GetTransform().SetParent(&car.GetTransform(), false);
        hull.AddComponent<Platform::BoxCollider>().SetSize(Vector3(2.0f, 1.0f, 4.0f));
        return car;
    }
};

TEST_F(FinishTest, TheTruckBrakesInTheFinishAndWinsOnceAfterTheDelay) {
    ASSERT_FALSE(Fireworks().ActiveSelf());
    MoveTruck(FinishZ);
    ASSERT_TRUE(world.StepUntil([this] { return finish->TruckTriggered(); }, 3));
    const double entered = Platform::Time::TimeAsDouble();
    EXPECT_EQ(Truck().TargetGears(), GearsMode::Brake);
    EXPECT_TRUE(Truck().Finished());
    EXPECT_FALSE(timer.Active()) << "the level timer stops at the entry";

    // Out and in again while the delay runs: the sequence does not run a second time.
    timer.Start(10.0f);
    // Two steps on each side give physics time to notice the exit and the new entry.
    MoveTruck(3.0f);
    world.Step(2);
    MoveTruck(FinishZ);
    world.Step(2);
    EXPECT_TRUE(timer.Active()) << "the re-entry stopped the timer again";
    EXPECT_EQ(wins, 0);

    ASSERT_TRUE(world.StepUntil([this] { return wins > 0; }, 400));
    const double delay = Platform::Time::TimeAsDouble() - entered;
    // The lower bound gives way only for rounding; the upper one allows two frames, as the win can
    // only come on a whole frame.
    EXPECT_GE(delay, 3.0 - 1e-4);
    EXPECT_LT(delay, 3.0 + 2 * world.FrameTime());
    EXPECT_EQ(Count("level_completed"), 1u);
    EXPECT_TRUE(Fireworks().ActiveSelf());
    EXPECT_TRUE(TruckWinObjectsOn());

    // Longer than the delay, so a second win set off by the re-entry would have been counted by
    // now.
    world.RunFor(4.0f);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(Count("level_completed"), 1u);
}

TEST_F(FinishTest, APauseDuringTheDelayPostponesTheWin) {
    MoveTruck(FinishZ);
    ASSERT_TRUE(world.StepUntil([this] { return finish->TruckTriggered(); }, 3));
    const float realEntered = Platform::Time::RealtimeSinceStartup();
    world.RunFor(1.0f);
    pause->Pause();
    ASSERT_TRUE(pause->IsPaused());
    world.RunFor(5.0f);
    EXPECT_EQ(wins, 0);
    pause->Resume();
    ASSERT_TRUE(world.StepUntil([this] { return wins > 0; }, 400));
    // One second before the pause, five in it and the two of the delay still left make 8 s of real
    // time.
    EXPECT_GE(Platform::Time::RealtimeSinceStartup() - realEntered, 8.0f - 1e-3f);
}

TEST_F(FinishTest, OtherCollidersAreIgnored) {
    Car("Traffic", true);
    Car("Loose", false);
    for (const char* name : {"Traffic", "Loose"}) {
        for (GameObject* root : scenes.GetActiveScene()->RootObjects()) {
            if (root->Name() == name) {
                root->GetTransform().SetPosition(Vector3(0.0f, 0.5f, FinishZ));
            }
        }
    }
    // Four seconds cover the three-second delay, so a win set off by a car would show in the
    // count.
    world.RunFor(4.0f);
    EXPECT_FALSE(finish->TruckTriggered());
    EXPECT_EQ(Truck().TargetGears(), GearsMode::Gears2);
    EXPECT_TRUE(timer.Active());
    EXPECT_EQ(wins, 0);
}

} // namespace
