#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "road/Lane.h"

#include <string>
#include <vector>

namespace Quorvane {

namespace Services {
class RoadPathService;
}

// A level's road as a polyline of samples along its centre line, baked while the level is authored:
// sample i lies at path position i x RealStep. Turns a path position and a lane into a world
// position and a forward vector, and registers the level's path with the road path service on its
// first frame.
class RoadPathController final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    // Where the truck is spawned: progress 0.
    float StartPosition() const { return _realStep * static_cast<float>(_startPoint); }
    // Where the finish lies: progress 1.
    float FinishPosition() const { return _realStep * static_cast<float>(_endpoint); }
    float Distance() const { return _distance; }

    // Constant time, allocation free. Positions below one step clamp to sample 1, positions at or
    // beyond (Count - 1) steps to sample Count - 1; the Opposite lane runs the samples backwards.
    // Any other lane value gives the zero vector.
    Platform::Vector3 WorldPosition(float splinePosition, Services::Lane lane) const;
    // The forward vector blended from one segment's direction into the next; not normalised.
    Platform::Vector3 LookAt(float splinePosition, Services::Lane lane) const;
    // The forward vector of the segment that starts at sample `point`.
    Platform::Vector3 LookAt(int point, Services::Lane lane) const;

    // Authoring: resamples a centre line at about Step spacing into the baked fields. False with
    // a message when the line or the step cannot make a path.
    bool Bake(const std::vector<Platform::Vector3>& centreLine, std::string& error);
    // Authoring: bakes the line through the road's RoadAnchor markers, in hierarchy order.
    bool Bake(std::string& error);

    float Step() const { return _step; }
    void SetStep(float step) { _step = step; }
    int StartPoint() const { return _startPoint; }
    void SetStartPoint(int point) { _startPoint = point; }
    int Endpoint() const { return _endpoint; }
    void SetEndpoint(int point) { _endpoint = point; }
    Platform::GameObject* Road() const { return _road.Get(); }
    void SetRoad(Platform::GameObject* road) { _road = road; }
    float RealStep() const { return _realStep; }
    int Count() const { return _count; }
    const std::vector<Platform::Vector3>& Points() const { return _points; }
    // Empty when the baked fields can serve look-ups; otherwise what is wrong with them. A path
    // that cannot serve does not register.
    std::string CheckBaked() const;

protected:
    void Start() override;

private:
    struct Segment {
        int index;
        float t;
    };
    Segment Locate(float splinePosition) const;
    Platform::Vector3 Sample(int index) const;

    Platform::Ref<Platform::GameObject> _road;
    float _step = 1.0f;
    int _startPoint = 0;
    int _endpoint = 0;
    // Baked.
    float _realStep = 0.0f;
    float _distance = 0.0f;
    int _count = 0;
    std::vector<Platform::Vector3> _points;
    std::vector<Platform::Vector3> _lookAt;
    std::vector<Platform::Vector3> _lookAtOpposite;

    Platform::Ref<Services::RoadPathService> _roadPathService;
};

} // namespace Quorvane
