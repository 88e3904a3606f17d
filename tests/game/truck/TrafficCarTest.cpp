/*
 * Runs traffic cars on the test road and checks how they start, keep their lane, follow others and
 * get removed. A car is made by rewriting the truck's template text, then copied, placed on the
 * path, injected and woken in that order. From there its controller holds it braked for the launch
 * delay and then lets it drive in Gears1 behind a bait that runs ahead on the path. The removal
 * tests use bare objects instead, whose fate depends on where the truck is.
 */
#include "game/truck/TruckScene.h"
#include "platform/core/Engine.h"
#include "support/FieldSetter.h"
#include "truck/CarView.h"
#include "truck/CruiseControl.h"
#include "truck/DestroyWhenTooFarFromTruck.h"
#include "truck/TrafficCarController.h"

#include <gtest/gtest.h>

namespace {

using namespace TruckTesting;
using Quorvane::CarView;
using Quorvane::TrafficCarController;
using Quorvane::Services::Lane;

// The test truck turned into a traffic car on the Car layer: its own lane, start, launch delay and
// a gear table of its own.
std::string CarTemplate(const char* lane, float startPosition, float launchDelay, float roadLane = 0.0f) {
    std::string text = TruckTemplate();
    // Swaps the first match and reports a test failure when the text is not found, which happens
    // if the truck template is reworded. The assertion leaves just this lambda, so the remaining
    // replacements still run.
    const auto replace = [&text](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace(R"("tag": "Player",)", R"("layer": 3,)");
    replace(R"("type": "TruckView",)", R"("type": "CarView",)");
    // The whole component is matched, spaces included. Doubled braces in the new text are how fmt
    // writes a single brace; the single pairs take the values in the order lane across the road,
    // lane name, start, delay.
    replace(R"({"type": "TruckController", "_roadLane": 0})",
            fmt::format(R"({{"type": "TrafficCarController", "_roadLane": {}, "_lane": "{}",
                "_startPosition": {}, "_launchDelay": {},
                "_gears": {{"_brakePower": 12000, "_deccelPower": 6000, "_gears0Power": 8000,
                           "_gears1Power": 7000, "_gears2Power": 6000}}}})",
                        roadLane, lane, startPosition, launchDelay));
    return text;
}

class TrafficCarTest : public TruckTest {
protected:
    // Copies the car template the way a level brings it: placed on the path, injected, then woken.
    // A second car of another template needs its own file: templates load once per file.
    CarView& AddCar(const std::string& text, const std::string& file = "templates/Car.json") {
        // The text is written to the test folder first because templates are loaded by file name.
        folder.Write(file, text);
        std::string error;
        GameObject* source = assets->LoadTemplate(file, error);
        EXPECT_NE(source, nullptr) << error;
        GameObject* car = nullptr;
        {
            // While this guard lives, the copy does not wake. Waking it earlier would start the
            // controller without its path, place and services.
            Platform::Engine::WakingSuspended suspended;
            car = &Platform::Instantiate(*source);
            TrafficCarController& controller = *car->GetComponent<TrafficCarController>();
            controller.SetPathController(path);
            // The width passed is the room left for the car's centre: 8 - 2 = 6 m, so a road lane
            // of 1 lies 3 m from the centre line.
            controller.PlaceOnPath(roadSettings.RoadWidth() - settings.TruckWidth());
            container.InjectGameObject(*car);
        }
        // Comes after the guard's scope has closed, so this is the moment when the car really
        // wakes.
        world.GetEngine().Wake(*car);
        CarView* view = car->GetComponent<CarView>();
        EXPECT_NE(view, nullptr);
        return *view;
    }
};

struct LaunchCase {
    const char* name;
    // Seconds to wait before driving; a negative delay parks the car for good.
    float delay;
    // Game time after which the car is still braked, and after which it drives in Gears1.
    float stillWaiting;
    // A negative value marks the parked case, in which the test expects no launch at all.
    float launched;
};

class TrafficLaunchTest : public TrafficCarTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(TrafficLaunchTest, ACarWaitsBrakedThenJoinsTheTrafficFlow) {
    const LaunchCase& c = GetParam();
    ASSERT_TRUE(Load());
    CarView& car = AddCar(CarTemplate("Passing", 60.0f, c.delay));
    EXPECT_EQ(car.TargetGears(), GearsMode::Brake) << "braked from its creation";
    // The bait starts 5 m ahead of the car: 60 + 5 = 65.
    EXPECT_NEAR(car.Controller()->BaitStartSplinePosition(), 65.0f, 1e-4f);
    const float z = car.GetTransform().Position().z;
    EXPECT_NEAR(z, 60.0f, 0.01f) << "stands at its start position";

    // For a case with 0 here no time passes, so the check repeats the state right after creation.
    world.RunFor(c.stillWaiting);
    EXPECT_EQ(car.TargetGears(), GearsMode::Brake);
    // The parked case gets five more seconds to prove that it stays braked, and ends here because
    // the checks below expect a moving car.
    if (c.launched < 0.0f) {
        world.RunFor(5.0f);
        EXPECT_EQ(car.TargetGears(), GearsMode::Brake);
        EXPECT_NEAR(car.GetTransform().Position().z, z, 0.3f) << "a parked car never moves";
        return;
    }
    // Runs just the rest of the time, for example 1.05 - 0.95 = 0.1 s, so the launch has to fall
    // within that window.
    world.RunFor(c.launched - c.stillWaiting);
    EXPECT_EQ(car.TargetGears(), GearsMode::Gears1);
    world.RunFor(5.0f);
    EXPECT_NEAR(car.ForwardSpeed(), 10.0f, 0.5f) << "traffic flow holds Speed1";
    EXPECT_GT(car.GetTransform().Position().z, z + 30.0f);
}

INSTANTIATE_TEST_SUITE_P(Delays, TrafficLaunchTest,
                         ::testing::Values(LaunchCase{"Never", -1.0f, 0.0f, -1.0f},
                                           // The first resume of the wait is the first frame.
                                           LaunchCase{"AtOnce", 0.0f, 0.0f, 0.02f},
                                           LaunchCase{"AfterOneSecond", 1.0f, 0.95f, 1.05f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TrafficCarTest, AnOppositeCarDrivesTowardTheTruckOnTheReversedPath) {
    ASSERT_TRUE(Load());
    // Path positions of the Opposite lane count from the far end: 100 is 100 m before z = 1000.
    CarView& car = AddCar(CarTemplate("Opposite", 100.0f, 0.0f, 0.5f));
    const Vector3 start = car.GetTransform().Position();
    EXPECT_NEAR(start.z, path->WorldPosition(100.0f, Lane::Opposite).z, 0.01f);
    // Path position 100 on a road of 1000 m is near z = 900; a start counted from the near end
    // would give 100.
    EXPECT_GT(start.z, 890.0f);
    EXPECT_NEAR(start.x, -1.5f, 0.01f) << "its right is the world's left: half of 3 m";
    EXPECT_NEAR(car.GetTransform().Forward().z, -1.0f, 1e-4f);

    world.RunFor(6.0f);
    EXPECT_NEAR(car.SplineDirection().z, -1.0f, 1e-4f);
    EXPECT_NEAR(car.ForwardSpeed(), 10.0f, 0.5f) << "forward along its own lane";
    EXPECT_LT(car.GetTransform().Position().z, start.z - 40.0f);
    EXPECT_NEAR(car.GetTransform().Position().x, -1.5f, 0.2f) << "keeps its place across the road";
    // The path position grows from 100 while z shrinks, since both are measured along the car's
    // own direction of travel.
    EXPECT_GT(car.SplinePosition(), 130.0f) << "its path position grows as it nears the start";
    EXPECT_EQ(stats.LevelProgress(), 0.0f) << "a traffic car reports nothing";
}

TEST_F(TrafficCarTest, ACarWokenBeforeItsRoadRegistersStartsOnItOnceItDoes) {
    // The game wakes a level's cars in the frame its road path registers, in no set order.
    path->GetGameObject().SetActive(false);
    // With the path's object switched off, loading cannot complete, but the template and the
    // container are ready for a car.
    EXPECT_FALSE(Load()) << "held back";
    CarView& car = AddCar(CarTemplate("Passing", 60.0f, 0.0f));
    // Lets the car live through a frame without a registered road before the path appears.
    world.Step();
    path->GetGameObject().SetActive(true);
    world.RunFor(4.0f);
    ASSERT_EQ(roadPath->PathController(), path);
    // The bait is back at its usual lead of 5 m, which shows that car and bait both found the road
    // after the late start.
    EXPECT_NEAR(car.Bait()->SplinePosition() - car.SplinePosition(), 5.0f, 0.5f);
    EXPECT_GT(car.GetTransform().Position().z, 80.0f) << "drives on along the road";
    EXPECT_NEAR(car.GetTransform().Position().x, 0.0f, 0.2f);
    EXPECT_NEAR(car.GetTransform().Forward().z, 1.0f, 1e-2f);
}

// A start of 5000 exceeds the 1000 m path. The stored start position is changed too, not just the
// place of the car, and the negative delay keeps the car parked there.
TEST_F(TrafficCarTest, PlacementPullsAStartBeyondThePathBackToItsEnd) {
    ASSERT_TRUE(Load());
    CarView& car = AddCar(CarTemplate("Passing", 5000.0f, -1.0f));
    const auto& controller = static_cast<const TrafficCarController&>(*car.Controller());
    EXPECT_FLOAT_EQ(controller.StartPosition(), path->Distance());
    EXPECT_NEAR(car.GetTransform().Position().z, 1000.0f, 0.01f);
}

TEST_F(TrafficCarTest, ThePlaceOfACarPutDownByHandIsReadBack) {
    ASSERT_TRUE(Load());
    for (const char* lane : {"Passing", "Opposite"}) {
        CarView& car = AddCar(CarTemplate(lane, 0.0f, -1.0f));
        auto& controller = static_cast<TrafficCarController&>(*car.Controller());
        car.GetTransform().SetPosition(Vector3(1.2f, 0.0f, 345.6f));
        // Derives the path position and road lane from where the car stands, and the next call
        // turns them back into a position. Both need the same width: 1.2 m aside is 0.4 of the 3 m
        // half width.
        controller.TakePlaceFromPosition(6.0f);
        controller.PlaceOnPath(6.0f);
        EXPECT_NEAR(car.GetTransform().Position().x, 1.2f, 1e-3f) << lane;
        EXPECT_NEAR(car.GetTransform().Position().z, 345.6f, 1e-3f) << lane;
    }
}

TEST_F(TrafficCarTest, TheTrucksCruiseControlFollowsASlowerCarAhead) {
    // The shipped truck's reach: from 20 m/s, Gears1 sheds the 10 m/s difference before the gap closes.
    ASSERT_TRUE(Load(TruckSettings(), TruckWithCruiseControl(3.0f, 11.0f)));
    // The truck aims for 20 m/s and the car for 10, so the gap of 50 m has to shrink until the
    // cruise control acts.
    TruckView& truck = Launch(GearsMode::Gears2);
    CarView& car = AddCar(CarTemplate("Passing", 50.0f, 0.0f));
    bool slowed = false;
    float closest = 1e9f;
    for (int frame = 0; frame < 750; ++frame) { // 15 s
        world.Step();
        // Remembered once seen, because the gears may change again before the run ends.
        slowed = slowed || truck.TargetGears() == GearsMode::Gears1;
        closest = std::min(closest, car.GetTransform().Position().z - Trucks().TruckPosition().z);
    }
    EXPECT_TRUE(slowed);
    EXPECT_GT(closest, 4.0f) << "never runs into the car";
    EXPECT_NEAR(truck.ForwardSpeed(), car.ForwardSpeed(), 1.0f) << "follows at the car's speed";
    EXPECT_LT(truck.ForwardSpeed(), 12.0f);
}

TEST_F(TrafficCarTest, ACarBrakesBehindAParkedOneAndDrivesOnAtTrafficSpeedOnceItIsGone) {
    ASSERT_TRUE(Load());
    // The parked car stands 60 m ahead of the follower's start, far outside the reach of its
    // trigger.
    CarView& parked = AddCar(CarTemplate("Passing", 80.0f, -1.0f));
    // The shipped cars' control: a trigger ahead that sees cars and the truck, cruising in Gears1.
    std::string text = CarTemplate("Passing", 20.0f, 0.0f);
    // Adds a child object in front of the WinEffect entry, which must exist in the template text.
    // The box is 8 m long around z = 7, so it reaches from 3 to 11 m ahead of the car. The mask
    // takes the car layer and layer 2.
    text.insert(text.find(R"({"name": "WinEffect")"), fmt::format(R"({{"name": "Cruise", "components": [
            {{"type": "BoxCollider", "_isTrigger": true, "_size": [2, 1, 8], "_center": [0, 1.2, 7]}},
            {{"type": "CruiseControl", "_layerMask": {}, "_topGears": "Gears1", "_solidOnly": true}}]}}, )",
                                                                  (1 << CarLayer) | (1 << 2)));
    CarView& car = AddCar(text, "templates/Follower.json");
    float closest = 1e9f;
    bool braked = false;
    for (int frame = 0; frame < 600; ++frame) { // 12 s
        world.Step();
        closest = std::min(closest, parked.GetTransform().Position().z - car.GetTransform().Position().z);
        // The speed condition leaves out the standstill at the start, where the car is also in
        // Brake.
        braked = braked || (car.TargetGears() == GearsMode::Brake && car.ForwardSpeed() > 1.0f);
    }
    EXPECT_TRUE(braked) << "it braked on its way, not only at its start";
    EXPECT_GT(closest, 4.0f) << "never runs into the parked car";
    EXPECT_LT(car.ForwardSpeed(), 1.0f) << "waits behind it";

    // With the obstacle gone, the trigger has nothing left to see, so the car should return to its
    // top gear.
    Platform::Destroy(parked.GetGameObject());
    world.RunFor(6.0f);
    EXPECT_EQ(car.TargetGears(), GearsMode::Gears1);
    EXPECT_NEAR(car.ForwardSpeed(), 10.0f, 0.5f) << "traffic flow, not the truck's Speed2";
}

struct DistanceCase {
    const char* name;
    // Positive once the truck has passed the object, negative while the object is still ahead.
    float behind; // Truck z minus the object's z.
    bool whenForward;
    bool removed;
};

class DestroyDistanceTest : public TruckTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(DestroyDistanceTest, RemovedOnceTheTruckLeftItBehind) {
    const DistanceCase& c = GetParam();
    ASSERT_TRUE(Load());
    Trucks().Spawn();
    GameObject& object = GameObject::Create("Prop");
    // The 5 m to the side shows that only the distance along the road counts: with 30 m behind,
    // the straight line is about 30.4 m, yet the object must stay.
    object.GetTransform().SetPosition(Trucks().TruckPosition() - Vector3(5.0f, 0.0f, c.behind));
    auto& destroy = object.AddComponent<Quorvane::DestroyWhenTooFarFromTruck>();
    ASSERT_TRUE(Testing::SetField(destroy, "_destroyWhenForward", c.whenForward));
    container.Inject(destroy);
    // The reference turns false when the object is destroyed, so it can be tested after the object
    // is gone, unlike the plain reference above.
    Platform::Ref<GameObject> ref(&object);
    world.Step(2);
    EXPECT_EQ(!ref, c.removed);
}

// The limit lies between 30 and 30.5 m behind. With the forward flag the side is reversed: half a
// metre ahead is enough for removal, while 10 m behind is not.
INSTANTIATE_TEST_SUITE_P(Distances, DestroyDistanceTest,
                         ::testing::Values(DistanceCase{"JustInside", 30.0f, false, false},
                                           DistanceCase{"JustOutside", 30.5f, false, true},
                                           DistanceCase{"AheadStays", -50.0f, false, false},
                                           DistanceCase{"AheadWhenForward", -0.5f, true, true},
                                           DistanceCase{"BehindWhenForwardStays", 10.0f, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TrafficCarTest, ObjectsWaitForTheTruckAndGoWithIt) {
    ASSERT_TRUE(Load());
    GameObject& object = GameObject::Create("Prop");
    container.Inject(object.AddComponent<Quorvane::DestroyWhenTooFarFromTruck>());
    Platform::Ref<GameObject> ref(&object);
    // With no truck yet there is no distance to judge, and the object must not take this for a
    // truck that has gone.
    world.Step(2);
    EXPECT_TRUE(ref) << "a level wakes before its truck is spawned";
    Trucks().Spawn();
    world.Step(2);
    EXPECT_TRUE(ref);
    Platform::Destroy(Trucks().Truck()->GetGameObject());
    // The same absence of a truck now removes the object, so what counts is that it has seen one
    // before.
    world.Step(2);
    EXPECT_FALSE(ref) << "the truck it saw is gone";
}

} // namespace
