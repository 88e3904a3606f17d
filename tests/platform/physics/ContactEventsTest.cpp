/*
 * Checks which components hear contact events, how often and in what order. Each test builds a
 * scene, attaches ContactRecorder components that log entries such as "enter:Mover", steps the
 * world and compares the logs. The first tests cover a plain passage through a trigger, a body
 * made of child colliders, and the order of pairs. The later ones change the scene from inside a
 * callback, where a pair may end before every listener has had its turn.
 */
#include "PhysicsTestScene.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

namespace {

using namespace PhysicsTesting;

// Moves its object along +x by a fixed step each physics step, through its transform.
class TransformMover : public Behaviour {
public:
    // Equals 5 m/s over a 0.02 s step, so both ways of driving the mover cover the same path.
    float step = 0.1f;
    void FixedUpdate() override { GetTransform().Translate({step, 0, 0}, true); }
};

enum class Drive { KinematicByTransform, DynamicByVelocity };

class TriggerPassage : public testing::TestWithParam<Drive> {};

TEST_P(TriggerPassage, EntersOnceStaysEveryStepInsideAndExitsOnce) {
    PhysicsScene scene;
    GameObject& gate = scene.Box("Gate", {0, 0, 0}, {2, 2, 2}, 0);
    gate.GetComponent<BoxCollider>()->SetTrigger(true);
    auto& gateEvents = gate.AddComponent<ContactRecorder>();

    // A 0.5 m box crossing x = -1..1 at 5 m/s (0.1 m per step): it overlaps while its centre is
    // within 1.25 of the gate's.
    GameObject& mover = scene.Box("Mover", {-3, 0, 0}, {0.5f, 0.5f, 0.5f}, 1);
    Rigidbody& body = *mover.GetComponent<Rigidbody>();
    // Without this the velocity-driven body would fall out of the gate's path.
    body.SetUseGravity(false);
    if (GetParam() == Drive::KinematicByTransform) {
        body.SetKinematic(true);
        mover.AddComponent<TransformMover>();
    } else {
        body.SetVelocity({5, 0, 0});
    }
    auto& moverEvents = mover.AddComponent<ContactRecorder>();

    int stepsInside = 0;
    // Sixty steps of 0.1 m carry the mover from x = -3 to about 3, well past the exit at 1.25.
    for (int i = 0; i < 60; ++i) {
        // Read before the step, because the step moves the body on. The small margin leaves out
        // poses that only touch the edge.
        const bool inside = std::abs(body.Position().x) < 1.25f - 1e-3f; // the pose Bullet tests
        scene.world.Step();
        stepsInside += inside ? 1 : 0;
    }
    ASSERT_GT(mover.GetTransform().Position().x, 2.0f);
    EXPECT_EQ(gateEvents.triggerEnters, 1);
    EXPECT_EQ(gateEvents.triggerExits, 1);
    // Each step inside gives one event, the first an enter and the rest stays. The centres from
    // -1.2 to 1.2 make about 25 such steps, and the tolerance of 1 covers rounding at either edge.
    EXPECT_NEAR(gateEvents.triggerEnters + gateEvents.triggerStays, stepsInside, 1);
    EXPECT_EQ(gateEvents.collisions, 0) << "a trigger never collides";
    // Has to stop the test on failure, because the log is indexed below.
    ASSERT_GE(gateEvents.log.size(), 3u);
    EXPECT_EQ(gateEvents.log.front(), "enter:Mover");
    EXPECT_EQ(gateEvents.log[1], "stay:Mover");
    EXPECT_EQ(gateEvents.log.back(), "exit:Mover");
    std::vector<std::string> mirrored;
    // Rewrites the gate's log as the mover should have heard it: "enter:Mover" becomes
    // "enter:Gate".
    for (const std::string& entry : gateEvents.log) {
        mirrored.push_back(entry.substr(0, entry.find(':')) + ":Gate");
    }
    EXPECT_EQ(moverEvents.log, mirrored) << "both sides hear the same events";
}

INSTANTIATE_TEST_SUITE_P(Drives, TriggerPassage,
                         testing::Values(Drive::KinematicByTransform, Drive::DynamicByVelocity));

// The vehicle owns the body, while its colliders sit on two children: a solid hull and a trigger
// 1.2 m lower. Collisions should reach the hull and the vehicle, trigger events the sensor alone.
TEST(ContactEvents, GoToEveryComponentOfTheColliderObjectAndCollisionsAlsoToTheBodyObject) {
    PhysicsScene scene;
    GameObject& ground = scene.Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, 0);
    auto& groundEvents = ground.AddComponent<ContactRecorder>();
    GameObject& vehicle = GameObject::Create("Vehicle");
    vehicle.GetTransform().SetPosition({0, 2, 0});
    auto& vehicleEvents = vehicle.AddComponent<ContactRecorder>();
    GameObject& hull = GameObject::Create("Hull");
    hull.GetTransform().SetParent(&vehicle.GetTransform(), false);
    hull.AddComponent<BoxCollider>();
    auto& hullEvents = hull.AddComponent<ContactRecorder>();
    auto& hullEvents2 = hull.AddComponent<ContactRecorder>();
    GameObject& sensor = GameObject::Create("Sensor");
    sensor.GetTransform().SetParent(&vehicle.GetTransform(), false);
    // Puts the sensor's underside at 2 - 1.2 - 0.5 = 0.3 m and the hull's at 1.5 m, so the sensor
    // reaches the ground first.
    sensor.GetTransform().SetLocalPosition({0, -1.2f, 0});
    auto& sensorCollider = sensor.AddComponent<BoxCollider>();
    sensorCollider.SetTrigger(true);
    auto& sensorEvents = sensor.AddComponent<ContactRecorder>();
    // Added after the colliders, so colliders that already exist must attach to a body that
    // appears later on their parent.
    vehicle.AddComponent<Rigidbody>().SetMass(3);
    EXPECT_EQ(sensorCollider.AttachedRigidbody(), vehicle.GetComponent<Rigidbody>());

    scene.world.RunFor(2);
    EXPECT_EQ(hullEvents.log, std::vector<std::string>{"collision:Ground"});
    EXPECT_EQ(hullEvents2.collisions, 1);
    EXPECT_EQ(vehicleEvents.collisions, 1) << "the rigid body's object hears its colliders' collisions";
    EXPECT_EQ(groundEvents.log.front(), "enter:Sensor") << "the sensor dipped into the ground first";
    EXPECT_EQ(groundEvents.collisions, 1);
    EXPECT_EQ(sensorEvents.triggerEnters, 1);
    // Two seconds are 100 steps. Falling 0.3 m takes about 12 of them, and the sensor stays in the
    // ground from then on.
    EXPECT_GT(sensorEvents.triggerStays, 50);
    EXPECT_EQ(vehicleEvents.triggerEnters + vehicleEvents.triggerStays, 0)
        << "triggers only tell their own object";
    // Half the hull's height: it rests on the ground while the sensor sinks in.
    EXPECT_NEAR(vehicle.GetTransform().Position().y, 0.5f, 0.01f)
        << "the trigger child does not hold the body up";
}

TEST(ContactEvents, PairsAreDeliveredInTheOrderTheirCollidersJoined) {
    PhysicsScene scene;
    GameObject& gate = scene.Box("Gate", {0, 0, 0}, {4, 4, 4}, 0);
    gate.GetComponent<BoxCollider>()->SetTrigger(true);
    auto& events = gate.AddComponent<ContactRecorder>();
    // Neither the names nor the positions are in sorted order here, so only join order can produce
    // the expected log. All three boxes lie inside the gate from the start and stay put, which
    // gives three enters in the first step and three stays in the second.
    for (const char* name : {"C", "A", "B"}) { // the same step, in join order C, A, B
        scene
            .Box(name, {name[0] == 'A' ? -1.0f : 1.0f, 0, name[0] == 'B' ? 1.0f : 0.0f}, {0.5f, 0.5f, 0.5f},
                 1)
            .GetComponent<Rigidbody>()
            ->SetKinematic(true);
    }
    scene.world.Step(2);
    EXPECT_EQ(events.log,
              (std::vector<std::string>{"enter:C", "enter:A", "enter:B", "stay:C", "stay:A", "stay:B"}));
}

TEST(ContactEvents, DisablingAColliderInACallbackEndsItsEventsAndReenablingEntersAgain) {
    PhysicsScene scene;
    GameObject& gate = scene.Box("Gate", {0, 0, 0}, {2, 2, 2}, 0);
    gate.GetComponent<BoxCollider>()->SetTrigger(true);
    auto& gateEvents = gate.AddComponent<ContactRecorder>();
    auto& gateEvents2 = gate.AddComponent<ContactRecorder>();
    GameObject& mover = scene.Box("Mover", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1);
    mover.GetComponent<Rigidbody>()->SetKinematic(true);
    auto& moverEvents = mover.AddComponent<ContactRecorder>();
    auto& moverCollider = *mover.GetComponent<BoxCollider>();
    // Runs during the first recorder's turn. The pair must be checked again before each further
    // listener, so neither the gate's second recorder nor the mover hears of it.
    gateEvents.onTriggerEnter = [&](Collider& other) { static_cast<Behaviour&>(other).SetEnabled(false); };

    scene.world.Step(5);
    EXPECT_EQ(gateEvents.log, std::vector<std::string>{"enter:Mover"});
    EXPECT_TRUE(gateEvents2.log.empty()) << "the pair ended before the next component's turn";
    EXPECT_TRUE(moverEvents.log.empty());
    EXPECT_FALSE(moverCollider.IsInWorld());

    // Cleared before enabling the collider again, or the next enter would switch it straight off.
    gateEvents.onTriggerEnter = nullptr;
    moverCollider.SetEnabled(true);
    scene.world.Step(2);
    // Coming back starts a new pair, so the second visit opens with an enter and not a stay.
    EXPECT_EQ(gateEvents.log, (std::vector<std::string>{"enter:Mover", "enter:Mover", "stay:Mover"}));
    mover.SetActive(false);
    scene.world.Step(2);
    EXPECT_EQ(gateEvents.triggerExits, 0) << "a collider that left the world never exits";
}

TEST(ContactEvents, DestroyingObjectsInsideACollisionCallbackIsSafe) {
    PhysicsScene scene;
    // Joined before the ground, so it hears its landing first and destroys itself.
    Ref<GameObject> self = scene.Box("Self", {-3, 1, 0}, {1, 1, 1}, 1);
    auto& selfDestroyer = self->AddComponent<ContactRecorder>();
    int afterSelfCalls = 0; // counted outside: the recorder dies with its object
    self->AddComponent<ContactRecorder>().onCollision = [&](const Collision&) { ++afterSelfCalls; };
    // Destroys the object that owns the running callback, so delivery must not touch this recorder
    // or its object once the callback returns.
    selfDestroyer.onCollision = [&](const Collision&) { DestroyImmediate(*self); };

    GameObject& ground = scene.Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, 0);
    auto& groundEvents = ground.AddComponent<ContactRecorder>();
    auto& groundEvents2 = ground.AddComponent<ContactRecorder>();
    std::vector<Ref<GameObject>> boxes;
    for (int i = 0; i < 3; ++i) {
        // Spaced 2 m apart so that the 1 m boxes never touch each other. The Ref turns false once
        // its object is destroyed, which the wait below relies on.
        boxes.emplace_back(
            scene.Box("Box" + std::to_string(i), {static_cast<float>(i) * 2.0f, 1, 0}, {1, 1, 1}, 1));
    }
    // The ground destroys Box0 and Box1 at once and Box2 at the end of the frame.
    groundEvents.onCollision = [&](const Collision& collision) {
        if (collision.gameObject->Name() == "Box2") {
            Destroy(*collision.gameObject);
        } else {
            DestroyImmediate(*collision.gameObject);
        }
    };
    // Waits for all three to go, for at most 200 steps. Box2 outlives its own callback because
    // Destroy is deferred, which is why the ground's second recorder still hears of it.
    scene.world.StepUntil([&] { return !boxes[0] && !boxes[1] && !boxes[2]; }, 200);
    EXPECT_FALSE(self);
    EXPECT_EQ(afterSelfCalls, 0) << "its object was gone before the second component's turn";
    EXPECT_EQ(groundEvents.log,
              (std::vector<std::string>{"collision:Box0", "collision:Box1", "collision:Box2"}))
        << "the ground never hears of Self";
    EXPECT_EQ(groundEvents2.log, std::vector<std::string>{"collision:Box2"}) << "only Box2 was still there";
    scene.world.RunFor(0.5f);
    // Half a second more brings no late events. Only the ground's collider remains, and having
    // been made with mass 0 it does not count as a body.
    EXPECT_EQ(groundEvents.collisions, 3);
    EXPECT_EQ(scene.physics.BodyCount(), 0u);
    EXPECT_EQ(scene.physics.ColliderCount(), 1u);
}

} // namespace
