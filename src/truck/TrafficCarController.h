#pragma once

#include "platform/core/Ref.h"
#include "road/RoadPathController.h"
#include "truck/TruckController.h"

namespace Quorvane {

// A traffic car's input: its own lane (Opposite drives toward the truck), gear table and fixed
// place across the road. It waits braked where it stands and joins the traffic flow (Gears1)
// `_launchDelay` seconds after it is created; a negative delay keeps it parked.
class TrafficCarController final : public TruckController {
public:
    void Fields(Platform::FieldVisitor& v) override;

    const GearsData& Gears() const override { return _gears; }
    Services::Lane Lane() const override { return _lane; }

    float StartPosition() const { return _startPosition; }
    float LaunchDelay() const { return _launchDelay; }
    RoadPathController* PathController() const { return _pathController.Get(); }
    void SetPathController(RoadPathController* path) { _pathController = path; }

    // Edit-time placement: clamps the start position to the path and stands the car on it, in its
    // lane, `acrossWidth` × 0.5 × RoadLane to the right of the path and `_yOffset` above it, looking
    // along the lane. Does nothing without a path.
    void PlaceOnPath(float acrossWidth);
    // The inverse, for a car put down by hand: start position and RoadLane from where it stands.
    void TakePlaceFromPosition(float acrossWidth);

protected:
    bool _logPosition() const override { return false; }
    void Awake() override;

private:
    Services::Lane _lane = Services::Lane::Passing;
    Platform::Ref<RoadPathController> _pathController;
    float _startPosition = 0.0f;
    float _launchDelay = 0.0f;
    float _yOffset = 0.0f;
    GearsData _gears;
};

} // namespace Quorvane
