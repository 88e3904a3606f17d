/*
 * Creates, places and looks up the single player truck, and holds the table that turns a speed
 * band and a target gear into a drive force. Both Spawn overloads go through CreateTruck, store
 * the new truck's controller, set the gear to Brake and position the object while it is inactive.
 * The remaining calls look the truck up through the stored reference each time, and do nothing or
 * return zero when there is none.
 */
#include "truck/TruckService.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/di/ResolutionError.h"
#include "platform/physics/Rigidbody.h"
#include "road/RoadPathService.h"
#include "truck/TruckController.h"
#include "truck/TruckView.h"

namespace Quorvane::Services {

using Platform::Vector3;
using GearsMode = TruckService::Settings::GearsMode;
using SpeedStatus = TruckService::Settings::SpeedStatus;

// Works as a governor around the band limits. With Gears1 the result is _gears1Power while Slow
// and -_deccelPower once in Speed1, so the truck settles near speed1; Gears2 does the same around
// speed2.
float TruckService::Settings::MovementSettings::GearsData::Power(SpeedStatus current,
                                                                 GearsMode target) const {
    switch (current) {
    case SpeedStatus::Reverse:
        // Every gear except Brake drives forward out of a backward roll. The negative brake value
        // still slows a reversing truck, because TruckView::Drive applies it along the velocity.
        return target == GearsMode::Brake ? -_brakePower : _gears0Power;
    case SpeedStatus::Zero:
        // Brake gives 0 here, so a standing truck is not pushed backwards.
        return target == GearsMode::Gears1 || target == GearsMode::Gears2 ? _gears0Power : 0.0f;
    case SpeedStatus::Slow:
        switch (target) {
        case GearsMode::Brake:
            return -_brakePower;
        case GearsMode::Gears1:
        case GearsMode::Gears2:
            return _gears1Power;
        default:
            return 0.0f;
        }
    case SpeedStatus::Speed1:
        switch (target) {
        case GearsMode::Brake:
            return -_brakePower;
        case GearsMode::Gears1:
            return -_deccelPower;
        case GearsMode::Gears2:
            return _gears2Power;
        default:
            return 0.0f;
        }
    case SpeedStatus::Speed2:
        switch (target) {
        case GearsMode::Brake:
            return -_brakePower;
        case GearsMode::Gears1:
        case GearsMode::Gears2:
            return -_deccelPower;
        default:
            return 0.0f;
        }
    }
    return 0.0f;
}

TruckService::TruckService(const Settings& settings, const RoadService::Settings& roadSettings,
                           Platform::ITemplateFactory<TruckView>& factory, RoadPathService& roadPathService)
    : _settings(settings), _roadSettings(roadSettings), _factory(factory), _roadPathService(roadPathService) {
}

TruckView* TruckService::CreateTruck() {
    if (TruckView* old = _truckView.Get()) {
        // At once, so that there is never a second truck for anyone to find.
        Platform::Engine::Current().DestroyImmediate(old->GetGameObject());
    }
    // Cleared before the template check, so a failed spawn leaves Truck() and Controller() null
    // instead of naming the destroyed truck.
    _truckView.Reset();
    _controller.Reset();
    const Platform::GameObject* original = _settings.Template();
    if (original == nullptr) {
        Platform::Log::Error(
            "TruckService: cannot spawn the truck: the truck settings' _template is not set");
        return nullptr;
    }
    // Only a ResolutionError becomes a log line and a null result; any other exception passes on
    // to the caller of Spawn.
    try {
        TruckView& truck = _factory.Create(*original);
        _truckView = truck;
        return &truck;
    } catch (const Platform::ResolutionError& error) {
        Platform::Log::ErrorFormat("TruckService: cannot spawn the truck from '{}': {}", original->Name(),
                                   error.what());
        return nullptr;
    }
}

void TruckService::Spawn() {
    TruckView* truck = CreateTruck();
    if (truck == nullptr) {
        return;
    }
    Platform::GameObject& object = truck->GetGameObject();
    Platform::Transform& transform = object.GetTransform();

    // The level scene sits right after the main scene; the truck dies when the level unloads.
    transform.SetParent(nullptr, true);
    Platform::SceneManager& scenes = Platform::Engine::Current().Scenes();
    // With a single scene loaded there is no index 1, and the truck stays in the scene it is in.
    if (scenes.SceneCount() > 1) {
        scenes.MoveGameObjectToScene(object, scenes.GetSceneAt(1));
    }

    SetController(object.GetComponent<TruckController>());
    truck->SetGears(GearsMode::Brake);
    // The placement and the bait start below are done while the object is inactive; it comes back
    // only when both are set.
    object.SetActive(false);

    if (_roadPathService.PathController() == nullptr) {
        Platform::Log::Error(
            "TruckService: spawning before the level's road path registered; the truck starts "
            "at the world origin");
    }
    TruckController* controller = Controller();
    // Without a controller the truck still spawns, on the Passing lane with no sideways shift.
    const Lane lane = controller != nullptr ? controller->Lane() : Lane::Passing;
    const float roadLane = controller != nullptr ? controller->RoadLane() : 0.0f;
    const float start = _roadPathService.StartPosition();
    transform.SetPositionAndRotation(_roadPathService.WorldPosition(start, lane),
                                     _roadPathService.WorldLookRotation(start, lane));

    // Flattened and normalised again so that a banked road neither lifts the truck nor shortens
    // the sideways shift. With a road width of 8 and a road lane of 0.5 the truck moves 0.5 * 8 *
    // 0.5 = 2 units to the right; a negative road lane moves it left.
    Vector3 right = transform.Right();
    right.y = 0.0f;
    right = Platform::Math::Normalized(right);
    transform.SetPosition(transform.Position() + right * roadLane * _roadSettings.RoadWidth() * 0.5f +
                          _settings.SpawnOffset());

    if (controller != nullptr) {
        // The bait starts ahead of the truck: a start of 10 and a distance of 5 put it at 15.
        // TruckView::SplinePosition subtracts the bait distance again to get the truck's own
        // place.
        controller->SetBaitStartPos(start + _settings.BaitDistance());
    }
    object.SetActive(true);
}

void TruckService::Spawn(const Vector3& position) {
    TruckView* truck = CreateTruck();
    if (truck == nullptr) {
        return;
    }
    Platform::GameObject& object = truck->GetGameObject();
    SetController(object.GetComponent<TruckController>());
    truck->SetGears(GearsMode::Brake);
    if (TruckController* controller = Controller()) {
        // This overload never asks the road path for a place, so the position on the road is
        // simply set to 0.
        controller->SetPositionOnRoad(0.0f);
    }
    object.SetActive(false);
    object.GetTransform().SetPositionAndRotation(position + _settings.SpawnOffset(),
                                                 Platform::Math::Identity());
    object.SetActive(true);
}

void TruckService::Remove() {
    if (TruckView* truck = Truck()) {
        // The reference stays set, so TruckPosition still answers, and the next spawn destroys
        // this object.
        truck->GetGameObject().SetActive(false);
    }
}

void TruckService::Explode(float explosionForce, FailReason failReason) {
    if (TruckView* truck = Truck()) {
        truck->Explode(explosionForce, failReason);
    }
}

void TruckService::ActivateWinObjects() {
    if (TruckView* truck = Truck()) {
        truck->ActivateWinObjects();
    }
}

Vector3 TruckService::TruckPosition() const {
    const TruckView* truck = Truck();
    // Zero is also a valid position; a caller that must tell the two cases apart checks Truck()
    // for null.
    return truck != nullptr ? truck->GetTransform().Position() : Platform::Math::Zero3;
}

float TruckService::Velocity() const {
    const TruckView* truck = Truck();
    return truck != nullptr ? truck->Velocity() : 0.0f;
}

TruckView* TruckService::Truck() const {
    return _truckView.Get();
}

TruckController* TruckService::Controller() const {
    return _controller.Get();
}

void TruckService::SetController(TruckController* controller) {
    _controller = controller;
}

} // namespace Quorvane::Services
