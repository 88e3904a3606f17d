#pragma once

#include "game/losses/LossWorld.h"
#include "horde/HordeSection.h"
#include "horde/HordeService.h"
#include "horde/ZombieView.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/di/ResolutionError.h"

#include <vector>

namespace HordeTesting {

using Platform::GameObject;
using Platform::Vector2;
using Platform::Vector3;
using Quorvane::HordeSection;
using Quorvane::ZombieView;
using Quorvane::Services::HordeService;

// The loss world (a started level, a truck that explodes through its kit) with the horde service
// in the main scene, bound and injected as the installer does, and the designer's records:
// horde enabled, safe time 3 s, aggro at 15 m/s, safe at 17, targeting 2 s, jump 0.5 s, explosion
// 1.5 s later. The truck's drive is switched off: a test sets its speed (sideways, so that it never
// reaches the finish) and holds it at z = TruckZ.
class HordeTest : public LossTesting::LossTest {
protected:
    static constexpr float TruckZ = 3.0f;

    HordeService::Settings hordeSettings;
    ZombieView::Settings zombieSettings;
    HordeService* horde = nullptr;
    float speed = 0.0f;

    void SetUp() override {
        LossTest::SetUp();
        LossTesting::ReadFields(hordeSettings,
                                R"({"_enabled": true, "_maxHordeSize": 80, "_destroyDistance": 30,
            "_addToHordeDistance": 4, "_aggro": {"_safeTime": 3, "_aggroSpeed": 15, "_safeSpeed": 17,
            "_targetingDuration": 2, "_jumpDuration": 0.5, "_explosionDelay": 1.5}})");
        LossTesting::ReadFields(zombieSettings, R"({"_minRadius": 0.3, "_maxRadius": 0.3,
            "_running": {"_groundMask": 2, "_speed": 6, "_rotationSpeed": 10, "_skew": [1, 1]},
            "_jumping": {"_mask": 64, "_maxYSpeed": 5, "_pursuitMultiplier": 0.2},
            "_death": {"_mask": 4, "_afterDeathLayer": 5}})");
        container.BindInstance(hordeSettings);
        container.BindInstance(zombieSettings);
        container.BindTemplateFactory<ZombieView>(&MakeZombie);
        GameObject& object = GameObject::Create("Horde", main);
        object.SetActive(false);
        horde = &object.AddComponent<HordeService>();
        container.BindInstance(*horde);
        container.InjectGameObject(object);
        object.SetActive(true);

        Truck().SetEnabled(false);
        HoldTruck();
    }

    void HoldTruck() {
        kit.body->SetVelocity(Vector3(speed, 0.0f, 0.0f));
        Truck().GetTransform().SetPosition(Vector3(0.0f, 0.5f, TruckZ));
    }
    // Frames at the held speed; the truck is put back before each.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / world.FrameTime() + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Frame();
        }
    }
    void Frame() {
        HoldTruck();
        world.Step();
    }
    // Frames until the predicate holds (at most maxSeconds); the seconds that took, or -1.
    template <class Predicate>
    float SecondsUntil(Predicate predicate, float maxSeconds) {
        const int frames = static_cast<int>(maxSeconds / world.FrameTime() + 0.5f);
        for (int i = 0; i <= frames; ++i) {
            if (predicate()) {
                return static_cast<float>(i) * world.FrameTime();
            }
            Frame();
        }
        return -1.0f;
    }

    // The horde's spawns: a bare zombie named after its template. Like the container's template
    // factory, it refuses a template that is not a zombie (here: one named "NotAZombie").
    static GameObject& MakeZombie(const GameObject& original, Platform::Transform* parent) {
        if (original.Name() == "NotAZombie") {
            throw Platform::ResolutionError("the copy of 'NotAZombie' has no ZombieView");
        }
        GameObject& zombie = GameObject::Create(original.Name());
        zombie.GetTransform().SetParent(parent, false);
        zombie.AddComponent<ZombieView>();
        return zombie;
    }

    Platform::Scene* LevelScene() { return Truck().GetGameObject().GetScene(); }

    // A rectangle of w x h metres centred at planar world (x, z).
    HordeSection& Section(float x, float z, float w, float h, float densityMultiplier = 1.0f) {
        GameObject& object = GameObject::Create("Section", LevelScene());
        object.SetActive(false);
        object.GetTransform().SetPosition(Vector3(x, 0.0f, z));
        object.GetTransform().SetLocalScale(Vector3(w, 1.0f, h));
        auto& section = object.AddComponent<HordeSection>();
        EXPECT_TRUE(Testing::SetField(section, "_dencityMultiplier", densityMultiplier));
        container.InjectGameObject(object);
        object.SetActive(true);
        return section;
    }
    void Link(HordeSection& from, HordeSection& to) {
        EXPECT_TRUE(Testing::SetField(from, "_outgoingLinks", Testing::FieldSetter::Objects{&to}));
    }

    // A bare standing zombie at planar world (x, z).
    ZombieView& Zombie(float x, float z) {
        GameObject& object = GameObject::Create("Zombie", LevelScene());
        object.SetActive(false);
        object.GetTransform().SetPosition(Vector3(x, 0.0f, z));
        auto& zombie = object.AddComponent<ZombieView>();
        container.InjectGameObject(object);
        object.SetActive(true);
        return zombie;
    }
    // `count` zombies that join the horde on their first frame (standing by the truck).
    std::vector<ZombieView*> Joiners(int count) {
        std::vector<ZombieView*> zombies;
        for (int i = 0; i < count; ++i) {
            zombies.push_back(&Zombie(0.1f * static_cast<float>(i), TruckZ + 1.0f));
        }
        return zombies;
    }
};

} // namespace HordeTesting
