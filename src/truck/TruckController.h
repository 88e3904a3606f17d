#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "road/Lane.h"
#include "truck/TruckService.h"

namespace Quorvane {

class TruckView;

namespace Services {
class PopupService;
class StatService;
} // namespace Services

// The truck's steering input: the target lateral position on the road that the joysticks write
// and the bait follows, plus the settings, lane and gear table the vehicle drives by. Traffic cars
// derive from it with their own lane and gears.
class TruckController : public Platform::Behaviour {
public:
    using GearsData = Services::TruckService::Settings::MovementSettings::GearsData;

    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    // The only run-time writer of RoadLane; clamps to -1..1.
    void SetPositionOnRoad(float pos);
    void SetBaitStartPos(float splinePos) { _baitStartSplinePosition = splinePos; }

    // Target lateral position: -1 left road edge, +1 right road edge.
    float RoadLane() const { return _roadLane; }
    // Where on the road path the bait starts.
    float BaitStartSplinePosition() const { return _baitStartSplinePosition; }
    float MaxSteeringAngle() const;
    float Speed1() const;
    float Speed2() const;
    float BaitDistance() const;
    TruckView* Truck() const;
    // Shows the popup service's high-speed popup, if it has one. For UI and animation events.
    void ShowHighSpeedPopup();
    const Services::TruckService::Settings& GetSettings() const { return *_settings; }

    // The power table this vehicle drives by.
    virtual const GearsData& Gears() const;
    // The road-path lane this vehicle drives in.
    virtual Services::Lane Lane() const;

protected:
    // Whether this vehicle reports its road position to the run statistics.
    virtual bool _logPosition() const;
    // Finds the TruckView on this object.
    void Awake() override;
    void FixedUpdate() override;

    float _roadLane = 0.0f;
    float _baitStartSplinePosition = 0.0f;
    Platform::Ref<TruckView> _truck;
    Services::StatService* _statService = nullptr;
    // Lives in the main scene, which a level's truck may outlive only in tests.
    Platform::Ref<Services::PopupService> _popupService;
    const Services::TruckService::Settings* _settings = nullptr;
};

} // namespace Quorvane
