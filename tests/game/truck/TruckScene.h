#pragma once

#include "core/StatService.h"
#include "game/core/DataFolder.h"
#include "game/road/PathBuilder.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/di/Container.h"
#include "platform/di/TemplateFactory.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "road/RoadPathService.h"
#include "road/RoadService.h"
#include "support/TestWorld.h"
#include "truck/BaitView.h"
#include "truck/TruckComponents.h"
#include "truck/TruckController.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"
#include "ui/PopupService.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace TruckTesting {

using Platform::GameObject;
using Platform::Vector3;
using Quorvane::TruckView;
using Quorvane::Services::TruckService;
using GearsMode = TruckService::Settings::GearsMode;
using SpeedStatus = TruckService::Settings::SpeedStatus;

// The tuned truck: 1000 kg on four wheels, front wheels steered, hood 2 m ahead of the root. With
// the default settings below it reaches 20 m/s in about three seconds.
inline std::string TruckTemplate(float roadLane = 0.0f) {
    constexpr const char* wheel = R"({{"name": "{}", "transform": {{"position": [{}, 0.65, {}]}},
        "components": [{{"type": "WheelCollider", "_radius": 0.4, "_suspensionDistance": 0.3,
                         "_spring": 35000, "_damper": 4500, "_forwardFriction": 1, "_sidewaysFriction": 2}}]}})";
    return fmt::format(R"({{"objects": [{{
    "name": "Truck", "tag": "Player",
    "components": [
        {{"type": "Rigidbody", "_mass": 1000, "_angularDrag": 0.05}},
        {{"type": "BoxCollider", "_size": [2, 1, 4], "_center": [0, 1.2, 0]}},
        {{"type": "TruckController", "_roadLane": {}}},
        {{"type": "TruckView",
         "_hoodPoint": {{"ref": "Truck/HoodPoint", "component": "Transform"}},
         "_bait": {{"ref": "Truck/Bait"}},
         "_controller": {{"ref": "Truck"}},
         "_steeringWheels": [{{"ref": "Truck/WheelFL"}}, {{"ref": "Truck/WheelFR"}}],
         "_otherWheels": [{{"ref": "Truck/WheelRL"}}, {{"ref": "Truck/WheelRR"}}],
         "_activateOnWin": [{{"ref": "Truck/WinEffect"}}],
         "_activateOnLose": [{{"ref": "Truck/LoseEffect"}}]}}
    ],
    "children": [
        {{"name": "HoodPoint", "transform": {{"position": [0, 1.5, 2]}}}},
        {{"name": "Bait",
         "components": [{{"type": "BaitView", "_target": {{"ref": "Truck/Bait/Target", "component": "Transform"}}}}],
         "children": [{{"name": "Target"}}]}},
        {},
        {},
        {},
        {},
        {{"name": "WinEffect", "active": false}},
        {{"name": "LoseEffect", "active": false}}
    ]
}}]}})",
                       roadLane, fmt::format(wheel, "WheelFL", -0.9, 1.4),
                       fmt::format(wheel, "WheelFR", 0.9, 1.4), fmt::format(wheel, "WheelRL", -0.9, -1.4),
                       fmt::format(wheel, "WheelRR", 0.9, -1.4));
}

inline constexpr int CarLayer = 3;

// The test truck with a cruise-control trigger from `from` to `to` metres ahead of its root (by
// default overlapping the front of its own body); it looks for cars only.
// `fields`: more of the control's fields, e.g. R"(, "_topGears": "Gears1")".
inline std::string TruckWithCruiseControl(float from = 1.0f, float to = 9.0f,
                                          const std::string& fields = "") {
    std::string text = TruckTemplate();
    const std::string cruise = fmt::format(
        R"({{"name": "Cruise", "components": [
            {{"type": "BoxCollider", "_isTrigger": true, "_size": [2, 1, {}], "_center": [0, 1.2, {}]}},
            {{"type": "CruiseControl", "_layerMask": {}{}}}]}}, )",
        to - from, (from + to) * 0.5f, 1 << CarLayer, fields);
    text.insert(text.find(R"({"name": "WinEffect")"), cruise);
    return text;
}

// Speed1 10 m/s, Speed2 20 m/s; forces in newtons for the 1000 kg truck.
inline std::string TruckSettings(const std::string& spawnOffset = "[0, 0, 0]") {
    return fmt::format(R"({{
    "_template": {{"asset": "templates/Truck.json"}},
    "_baitDistance": 5, "_spawnOffset": {}, "_truckWidth": 2,
    "_movement": {{"_maxSteeringAngle": 20, "_speed1": 10, "_speed2": 20,
        "_gears": {{"_brakePower": 12000, "_deccelPower": 6000, "_gears0Power": 8000, "_gears1Power": 8000,
                   "_gears2Power": 6000}}}}
}})",
                       spawnOffset);
}

inline constexpr const char* RoadSettings = R"({"_roadWidth": 8})";

// A flat road 20 m wide from z = -20 to z = 980 with a straight path along +z (start at z = 10), the
// services a truck needs, and a truck service whose template and settings are read from files the
// way the game reads them.
class TruckTest : public ::testing::Test {
protected:
    Testing::DataFolder folder;
    Testing::TestWorld world;
    Platform::PhysicsWorld physics;
    Platform::ComponentRegistry registry;
    Platform::ComponentRegistry::Scope registryScope{registry};
    std::unique_ptr<Platform::AssetDatabase> assets;
    TruckService::Settings settings;
    Quorvane::Services::RoadService::Settings roadSettings;
    Quorvane::Services::StatService stats;
    Platform::Container container;
    Quorvane::Services::RoadPathService* roadPath = nullptr;
    Quorvane::RoadPathController* path = nullptr;

    void SetUp() override {
        world.GetEngine().AddModule(physics);
        registry.Register<Platform::Rigidbody>("Rigidbody");
        registry.Register<Platform::BoxCollider>("BoxCollider");
        registry.Register<Platform::WheelCollider>("WheelCollider");
        Quorvane::RegisterTruckComponents(registry);

        for (int i = 0; i < 10; ++i) {
            GameObject& ground = GameObject::Create("Ground" + std::to_string(i));
            ground.GetTransform().SetPosition(Vector3(0.0f, -0.5f, 30.0f + 100.0f * static_cast<float>(i)));
            ground.AddComponent<Platform::BoxCollider>().SetSize(Vector3(20.0f, 1.0f, 100.0f));
        }
        GameObject& services = GameObject::Create("Services");
        roadPath = &services.AddComponent<Quorvane::Services::RoadPathService>();
        path = &Testing::AddStraightPath(GameObject::Create("Level"), 1000, 1.0f, 10, 900);
    }

    // Writes the files, binds the services and lets the path register.
    ::testing::AssertionResult Load(const std::string& settingsText = TruckSettings(),
                                    const std::string& templateText = TruckTemplate()) {
        std::filesystem::create_directories(folder.File("templates"));
        folder.Write("templates/Truck.json", templateText);
        folder.Write("truck.json", settingsText);
        folder.Write("road.json", RoadSettings);
        assets = std::make_unique<Platform::AssetDatabase>(folder.Path(), &registry);
        std::string error;
        if (!assets->LoadRecord("truck.json", settings, error) ||
            !assets->LoadRecord("road.json", roadSettings, error)) {
            return ::testing::AssertionFailure() << error;
        }
        container.BindInstance(settings);
        container.BindInstance(roadSettings);
        container.BindInstance(stats);
        container.BindInstance(*roadPath);
        // No popups set: the truck's high-speed popup call finds nothing to show.
        container.BindInstance(GameObject::Create("Popups").AddComponent<Quorvane::Services::PopupService>());
        container.BindTemplateFactory<TruckView>(
            [](const GameObject& original, Platform::Transform* parent) -> GameObject& {
                return Platform::Instantiate(original, parent);
            });
        container.BindSingle<TruckService>();
        container.Inject(*roadPath);
        world.Step();
        if (roadPath->PathController() != path) {
            return ::testing::AssertionFailure() << "the road path did not register";
        }
        return ::testing::AssertionSuccess();
    }

    TruckService& Trucks() { return container.Resolve<TruckService>(); }

    // Spawns at the path's start and launches in the given gear.
    TruckView& Launch(GearsMode gear = GearsMode::Gears2) {
        Trucks().Spawn();
        TruckView* truck = Trucks().Truck();
        EXPECT_NE(truck, nullptr);
        truck->SetGears(gear);
        return *truck;
    }
};

} // namespace TruckTesting
