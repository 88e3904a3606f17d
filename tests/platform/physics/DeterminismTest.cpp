/*
 * Runs one busy scene twice in the same process and demands the same result down to the last bit.
 * Simulate builds the scene from fixed formulas with no random input, steps it and returns every
 * pose and event as flat lists. The test then compares the two recordings, so anything that leaks
 * from the first run into the second, or depends on memory addresses, can show up as a difference.
 */
#include "PhysicsTestScene.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SphereCollider.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace PhysicsTesting;

class Sweeper : public Behaviour {
public:
    void FixedUpdate() override { GetTransform().Translate({0.05f, 0, 0.02f}, true); }
};

struct Recording {
    // Seven floats per body and step: 16 bodies over 200 steps make 22,400.
    std::vector<float> poses; // every body's position and rotation after each step
    std::vector<std::string> events;
};

// A pile of boxes and balls landing on a road, a car driving into them while turning, kinematic
// triggers sweeping through, and a hinged stack; everything is recorded every step.
Recording Simulate() {
    PhysicsScene scene;
    scene.Road();
    std::vector<Rigidbody*> bodies;
    std::vector<ContactRecorder*> recorders;
    for (int i = 0; i < 12; ++i) {
        // Three columns, rising by 0.9 m per piece and staggered in depth, so the pieces land one
        // after another and tumble. Piece 4 starts at (0, 4.6, 12).
        const Vector3 at(static_cast<float>(i % 3) * 0.7f - 0.7f, 1.0f + static_cast<float>(i) * 0.9f,
                         12.0f + static_cast<float>(i % 2) * 0.3f);
        GameObject& object = GameObject::Create("Piece" + std::to_string(i));
        object.GetTransform().SetPosition(at);
        object.GetTransform().SetEulerAngles(
            {static_cast<float>(i) * 17.0f, static_cast<float>(i) * 29.0f, 0});
        // Every third piece is a ball, which gives four balls and eight boxes.
        if (i % 3 == 0) {
            object.AddComponent<SphereCollider>().SetRadius(0.4f);
        } else {
            object.AddComponent<BoxCollider>().SetSize({0.8f, 0.5f, 0.6f});
        }
        // Kept as a raw pointer for the whole run, which holds because nothing here destroys an
        // object before the scene ends.
        bodies.push_back(&object.AddComponent<Rigidbody>());
        recorders.push_back(&object.AddComponent<ContactRecorder>());
    }
    VehicleDriver& car = scene.Car({0, 1.2f, 0});
    car.force = 6000;
    car.steer = 5;
    bodies.push_back(car.GetComponent<Rigidbody>());
    recorders.push_back(&car.GetGameObject().AddComponent<ContactRecorder>());
    // They start left of the road's centre at z = 4, 7, 10, 13 and 16. Over 200 steps each moves
    // 10 m in x and 4 m in z, which takes it across the middle.
    for (int i = 0; i < 5; ++i) {
        GameObject& sweeper = scene.Box("Sweeper" + std::to_string(i),
                                        {-6.0f, 0.5f, 4.0f + static_cast<float>(i) * 3.0f}, {1, 1, 1}, 1);
        sweeper.GetComponent<BoxCollider>()->SetTrigger(true);
        sweeper.GetComponent<Rigidbody>()->SetKinematic(true);
        sweeper.AddComponent<Sweeper>();
        recorders.push_back(&sweeper.AddComponent<ContactRecorder>());
    }
    GameObject& base = scene.Box("Base", {8, 1, 20}, {1, 0.4f, 1}, 1);
    base.GetComponent<Rigidbody>()->SetKinematic(true);
    GameObject* below = &base;
    for (int i = 0; i < 3; ++i) {
        GameObject& box = scene.Box("Stacked" + std::to_string(i),
                                    {8.05f, 1.45f + static_cast<float>(i) * 0.5f, 20}, {0.6f, 0.5f, 0.6f}, 1);
        HingeJoint& hinge = box.AddComponent<HingeJoint>();
        // Each box hangs on the one below it, and the kinematic base holds the chain. The first
        // box's underside is at 1.45 - 0.25 = 1.2 m, exactly the base's top, so its anchor starts
        // on that surface.
        hinge.SetConnectedBody(below->GetComponent<Rigidbody>());
        hinge.SetAnchor({0, -0.25f, 0});
        hinge.SetAxis({0, 0, 1});
        hinge.SetLimits(JointLimits{-5, 5, 0, 0.2f, 0});
        hinge.SetUseLimits(true);
        bodies.push_back(box.GetComponent<Rigidbody>());
        below = &box;
    }

    Recording run;
    for (int step = 0; step < 200; ++step) {
        scene.world.Step();
        for (const Rigidbody* body : bodies) {
            const Vector3 p = body->GetTransform().Position();
            const Quaternion q = body->GetTransform().Rotation();
            run.poses.insert(run.poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
    }
    for (const ContactRecorder* recorder : recorders) {
        // The name heads each object's entries, so equal events on different objects cannot be
        // mistaken for one another.
        run.events.push_back(recorder->Name());
        run.events.insert(run.events.end(), recorder->log.begin(), recorder->log.end());
    }
    return run;
}

TEST(Determinism, TheSameSceneSteppedTwiceGivesBitIdenticalPoses) {
    const Recording first = Simulate();
    const Recording second = Simulate();
    // Must come first and stop the test, since memcmp reads the first run's byte count from both
    // buffers.
    ASSERT_EQ(first.poses.size(), second.poses.size());
    // Stricter than comparing floats: it also tells 0.0 from -0.0.
    EXPECT_EQ(std::memcmp(first.poses.data(), second.poses.data(), first.poses.size() * sizeof(float)), 0);
    EXPECT_EQ(first.events, second.events);
    // The scene does something: pieces met the road and each other, the car hit the pile.
    std::size_t events = 0;
    for (const std::string& entry : first.events) {
        // Counts only entries with a colon, as in "collision:Ground", and so passes over the name
        // headings.
        events += entry.find(':') != std::string::npos ? 1 : 0;
    }
    EXPECT_GT(events, 30u);
}

} // namespace
