#pragma once

#include "game/flow/FlowWorld.h"
#include "platform/assets/JsonFieldReader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/json/Json.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "support/FieldSetter.h"
#include "truck/HeightLoseController.h"
#include "truck/TruckCollisionDeathController.h"
#include "truck/TruckExplosionController.h"
#include "truck/TruckFallController.h"
#include "truck/TruckView.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace LossTesting {

using Platform::GameObject;
using Platform::Vector3;
using Quorvane::Services::FailReason;
using Testing::SetField;
using GearsMode = Quorvane::TruckView::GearsModeType;

// Reads designer JSON into a component's or record's fields, the way scene files and the settings
// asset do; a member of the wrong type fails the test.
template <class Target>
void ReadFields(Target& target, const char* text) {
    std::string error;
    const std::optional<Platform::Json> json = Platform::JsonParse(text, error);
    ASSERT_TRUE(json) << error;
    std::vector<std::string> errors;
    Platform::JsonFieldReader reader(*json, "test.json", "", errors);
    target.Fields(static_cast<Platform::FieldVisitor&>(reader));
    ASSERT_TRUE(errors.empty()) << errors.front();
}

// The flow world with a level started and the truck carrying its loss components: the explosion
// controller (effect, a model swapped for a burnt one, a force point 2 m below and 1 m behind the
// root), collision death, the fall check and the height check. The truck is a free 1000 kg body
// without gravity, so a tossing force shows as a velocity.
//
// Death delay 1.5 s, swap after 0.4 s, explosion radius 10; "Instakill" explodes with force 4.
class LossTest : public FlowTesting::FlowTest {
protected:
    static constexpr float DeathDelay = 1.5f;
    static constexpr float ActivateDelay = 0.4f;
    static constexpr float DeathImpulse = 5000.0f;
    static constexpr float ExplosionHeight = -20.0f;
    static constexpr float Mass = 1000.0f;

    struct Kit {
        Quorvane::TruckExplosionController* exploder = nullptr;
        Quorvane::TruckCollisionDeathController* collisionDeath = nullptr;
        Quorvane::TruckFallController* fall = nullptr;
        Quorvane::HeightLoseController* height = nullptr;
        GameObject* effect = nullptr;
        GameObject* model = nullptr;
        GameObject* burnt = nullptr;
        GameObject* forcePoint = nullptr;
        Platform::Rigidbody* body = nullptr;
    };
    Kit kit;

    void SetUp() override {
        FlowTest::SetUp();
        ReadSettings(R"({"_collisionDeath": {
            "_deathImpulse": 5000, "_tagExplForces": [{"_tag": "Instakill", "_explosionForce": 4}],
            "_defaultExplosionForce": 7, "_ExplosionRadius": 10, "_activateDelay": 0.4, "_deathDelay": 1.5},
            "_otherDeaths": {"_explosionHeight": -20}})");
        game->StartCurrentLevel();
        ASSERT_TRUE(StepUntilStarted());
        Equip();
    }

    void ReadSettings(const char* text) { ReadFields(truckSettings, text); }

    // A new run of the level (a run ends once) with a fresh truck and kit; `loseOnFall` goes to
    // the fall check.
    void Respawn(bool loseOnFall = true) {
        game->StartCurrentLevel();
        ASSERT_TRUE(StepUntilStarted());
        Equip(loseOnFall);
    }

    void Equip(bool loseOnFall = true) {
        Quorvane::TruckView& truck = Truck();
        GameObject& root = truck.GetGameObject();
        truck.SetGears(GearsMode::Gears2);
        kit = Kit{};
        kit.body = root.GetComponent<Platform::Rigidbody>();
        kit.body->SetMass(Mass);
        kit.body->SetKinematic(false);
        kit.body->SetUseGravity(false);
        kit.effect = &Child(root, "Explosion", false);
        kit.model = &Child(root, "Model", true);
        kit.burnt = &Child(root, "BurntModel", false);
        kit.forcePoint = &Child(root, "ForcePoint", true);
        kit.forcePoint->GetTransform().SetLocalPosition(Vector3(0.0f, -2.0f, -1.0f));

        kit.collisionDeath = &Add<Quorvane::TruckCollisionDeathController>(root);
        kit.fall = &Add<Quorvane::TruckFallController>(root);
        EXPECT_TRUE(SetField(*kit.fall, "_loseOnFall", loseOnFall));
        kit.height = &Add<Quorvane::HeightLoseController>(root);
        kit.exploder = &Add<Quorvane::TruckExplosionController>(root);
        Quorvane::TruckExplosionController& exploder = *kit.exploder;
        EXPECT_TRUE(SetField(exploder, "_explosionForcePoint", &kit.forcePoint->GetTransform()));
        EXPECT_TRUE(SetField(exploder, "_explosion", kit.effect));
        EXPECT_TRUE(SetField(exploder, "_disable", Testing::FieldSetter::Objects{kit.fall}));
        EXPECT_TRUE(SetField(exploder, "_disableObjects", Testing::FieldSetter::Objects{kit.model}));
        EXPECT_TRUE(SetField(exploder, "_enable", Testing::FieldSetter::Objects{kit.burnt}));
        EXPECT_TRUE(SetField(truck, "_exploder", kit.exploder));
    }

    // Whether the explosion has begun on the current kit: the effect shows.
    bool Exploded() const { return kit.effect->ActiveSelf(); }

    // Steps until the game flow has recorded `count` losses; the game time that took, or -1.
    double SecondsUntilLosses(int count, float maxSeconds = 10.0f) {
        const double start = Platform::Time::TimeAsDouble();
        const int frames = static_cast<int>(maxSeconds / world.FrameTime()) + 1;
        if (!world.StepUntil([&] { return losses >= count; }, frames)) {
            return -1.0;
        }
        return Platform::Time::TimeAsDouble() - start;
    }

    // The fail reasons of the analytics "level_failed" events, in order.
    std::vector<std::string> FailReasons() const {
        std::vector<std::string> reasons;
        for (const Platform::Json& event : Events()) {
            if (event.at("call") != "level_failed") {
                continue;
            }
            std::string error;
            const std::optional<Platform::Json> extra =
                Platform::JsonParse(event.at("extra").get<std::string>(), error);
            EXPECT_TRUE(extra) << error;
            reasons.push_back(extra ? extra->at("fail_reason").get<std::string>() : std::string());
        }
        return reasons;
    }

    // A static collider in the level on its own root object, for collisions made by hand.
    Platform::Collider& Obstacle(const char* name, const char* tag, int layer = 0) {
        GameObject& object = GameObject::Create(name, Truck().GetGameObject().GetScene());
        object.SetTag(tag);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(Vector3(30.0f, 0.0f, 0.0f));
        return object.AddComponent<Platform::BoxCollider>();
    }
    // What the physics world hands the truck when it hits `other` with this impulse.
    static Platform::Collision Hit(Platform::Collider& other, float impulse) {
        Platform::Collision collision;
        collision.collider = &other;
        collision.rigidbody = other.AttachedRigidbody();
        collision.gameObject = &other.GetGameObject();
        collision.impulse = Vector3(0.0f, 0.0f, -impulse);
        return collision;
    }
    static void Send(Platform::Component& receiver, const Platform::Collision& collision) {
        receiver.OnCollisionEnter(collision);
    }

    // The velocity change one fixed step of a continuous force gives the truck.
    static float SpeedFromForce(float force) { return force * Platform::Time::FixedDeltaTime() / Mass; }

private:
    GameObject& Child(GameObject& root, const char* name, bool active) {
        GameObject& object = GameObject::Create(name, root.GetScene());
        object.GetTransform().SetParent(&root.GetTransform(), false);
        object.SetActive(active);
        return object;
    }
    // Added to the live truck, then injected as the truck template factory would.
    template <class T>
    T& Add(GameObject& root) {
        T& component = root.AddComponent<T>();
        container.Inject(component);
        return component;
    }
};

} // namespace LossTesting
