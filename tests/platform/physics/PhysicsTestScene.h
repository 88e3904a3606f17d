#pragma once

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "support/TestWorld.h"

#include <functional>
#include <string>
#include <vector>

namespace PhysicsTesting {

using namespace Platform;

// Counts the physics callbacks its object hears.
class ContactRecorder : public Behaviour {
public:
    int triggerEnters = 0;
    int triggerStays = 0;
    int triggerExits = 0;
    int collisions = 0;
    float lastImpulse = 0;
    Vector3 lastImpulseVector{0.0f};
    std::vector<std::string> log; // "enter:Other", "stay:Other", "exit:Other", "collision:Other"
    std::function<void(Collider&)> onTriggerEnter;
    std::function<void(const Collision&)> onCollision;

    void OnTriggerEnter(Collider& other) override {
        ++triggerEnters;
        log.push_back("enter:" + other.Name());
        if (onTriggerEnter) {
            onTriggerEnter(other);
        }
    }
    void OnTriggerStay(Collider& other) override {
        ++triggerStays;
        log.push_back("stay:" + other.Name());
    }
    void OnTriggerExit(Collider& other) override {
        ++triggerExits;
        log.push_back("exit:" + other.Name());
    }
    void OnCollisionEnter(const Collision& collision) override {
        ++collisions;
        lastImpulseVector = collision.impulse;
        lastImpulse = glm::length(collision.impulse);
        log.push_back("collision:" + collision.collider->Name());
        if (onCollision) {
            onCollision(collision);
        }
    }
};

// Drives a vehicle the way the game's truck does: a force along the body's forward axis and a
// steer angle on the front wheels, every physics step.
class VehicleDriver : public Behaviour {
public:
    float force = 0;
    float steer = 0;
    std::vector<WheelCollider*> wheels; // front left, front right, rear left, rear right

    void FixedUpdate() override {
        wheels[0]->SetSteerAngle(steer);
        wheels[1]->SetSteerAngle(steer);
        GetComponent<Rigidbody>()->AddRelativeForce({0, 0, force});
    }
};

// An engine on a fixed 0.02 s frame (one physics step per frame) with a physics world added.
class PhysicsScene {
public:
    explicit PhysicsScene(const PhysicsSettings& settings = PhysicsSettings()) : physics(settings) {
        world.GetEngine().AddModule(physics);
    }

    GameObject& Box(const std::string& name, const Vector3& position, const Vector3& size, float mass,
                    int layer = 0) {
        GameObject& object = GameObject::Create(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize(size);
        if (mass > 0.0f) {
            object.AddComponent<Rigidbody>().SetMass(mass);
        }
        return object;
    }

    // A flat static triangle mesh at height y, `width` across x and `length` along +z from z = -10,
    // in cells of at most 20 x 20 m.
    GameObject& Road(float y = 0, float width = 40, float length = 400, int layer = 0) {
        GameObject& object = GameObject::Create("Road");
        object.SetLayer(layer);
        std::vector<Vector3> vertices;
        std::vector<int> triangles;
        const int across = static_cast<int>(width / 20.0f);
        const int along = static_cast<int>(length / 20.0f);
        for (int z = 0; z <= along; ++z) {
            for (int x = 0; x <= across; ++x) {
                vertices.emplace_back(-width * 0.5f + static_cast<float>(x) * 20.0f, y,
                                      -10.0f + static_cast<float>(z) * 20.0f);
            }
        }
        for (int z = 0; z < along; ++z) {
            for (int x = 0; x < across; ++x) {
                const int i = z * (across + 1) + x;
                triangles.insert(triangles.end(),
                                 {i, i + across + 1, i + 1, i + 1, i + across + 1, i + across + 2});
            }
        }
        object.AddComponent<MeshCollider>().SetMesh(vertices, triangles);
        return object;
    }

    // A 1000 kg car (2 x 1 x 4 m hull on a child object) on four wheels of radius 0.4 whose springs
    // hang 0.3 m below the hull's underside corners, centre of mass lowered to the axles.
    VehicleDriver& Car(const Vector3& position) {
        GameObject& car = GameObject::Create("Car");
        car.GetTransform().SetPosition(position);
        GameObject& hull = GameObject::Create("Hull");
        hull.GetTransform().SetParent(&car.GetTransform(), false);
        hull.AddComponent<BoxCollider>().SetSize({2, 1, 4});
        std::vector<WheelCollider*> wheels;
        for (int i = 0; i < 4; ++i) {
            GameObject& wheel = GameObject::Create(i < 2 ? (i == 0 ? "FrontLeft" : "FrontRight")
                                                         : (i == 2 ? "RearLeft" : "RearRight"));
            wheel.GetTransform().SetParent(&car.GetTransform(), false);
            wheel.GetTransform().SetLocalPosition({i % 2 == 1 ? 0.9f : -0.9f, -0.3f, i < 2 ? 1.4f : -1.4f});
            WheelCollider& collider = wheel.AddComponent<WheelCollider>();
            collider.SetRadius(0.4f);
            wheels.push_back(&collider);
        }
        Rigidbody& body = car.AddComponent<Rigidbody>();
        body.SetMass(1000);
        body.SetCenterOfMass({0, -0.4f, 0});
        VehicleDriver& driver = car.AddComponent<VehicleDriver>();
        driver.wheels = wheels;
        return driver;
    }

    Testing::TestWorld world;
    PhysicsWorld physics;
};

} // namespace PhysicsTesting
