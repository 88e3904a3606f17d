#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "road/RoadService.h"
#include "truck/TruckService.h"

namespace Quorvane {

class TruckController;

namespace Services {
class RoadPathService;
}

// The point the truck steers at: it runs along the road path a bait distance ahead of the hood,
// and its target is shifted across the road by the controller's RoadLane.
class BaitView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    float SplinePosition() const { return _splinePosition; }
    // Stops the bait where it is for the rest of the run: the truck's path position, and with it the
    // run's progress, stays where the truck left the road or the run was lost (a falling truck would
    // otherwise drag the bait back towards the road's start).
    void Freeze() { _frozen = true; }
    bool Frozen() const { return _frozen; }
    // Puts the bait on the road path at splinePos in the controller's lane, its x axis across the road.
    void SetSplinePosition(float splinePos);
    // World position of the target.
    Platform::Vector3 Target() const;
    // Called by the truck at the start of each physics step: follows the hood again if a physics
    // step has moved the truck since the last follow (the frame update follows it once per frame).
    void BeforePhysicsStep();

    TruckController* Controller() const;
    void SetController(TruckController* controller);

protected:
    void Start() override;
    void Update() override;

private:
    void Follow();
    // Puts the bait at the controller's start once the road path is there to put it on.
    void PlaceAtStart();

    Platform::Ref<Platform::Transform> _target;
    float _splinePosition = 0.0f;
    bool _frozen = false;
    bool _placed = false;
    int _stepsSinceFollow = 0;
    Platform::Ref<TruckController> _controller;

    Services::RoadPathService* _roadPathService = nullptr;
    const Services::TruckService::Settings* _settings = nullptr;
    const Services::RoadService::Settings* _roadSettings = nullptr;
};

} // namespace Quorvane
