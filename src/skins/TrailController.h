#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "road/RoadService.h"
#include "truck/TruckService.h"

#include <functional>
#include <span>
#include <vector>

namespace Platform {
class LineRenderer;
class Transform;
} // namespace Platform

namespace Quorvane {

// The truck's predicted track on the road ahead: a line from where the truck is across the road to
// where it steers (its RoadLane), bowed toward its heading, laid on the ground by downward rays and
// ended at the last safe point, with `_cross` shown there, when a ray finds a deadly obstacle. The
// line's "_Offset" scrolls with the truck's speed.
class TrailController final : public Platform::Behaviour {
public:
    // What is under a point: the ground's height (0 when no ground) and whether a deadly obstacle is.
    struct Probe {
        float height = 0.0f;
        bool deadly = false;
    };
    using ProbeFunction = std::function<Probe(float x, float z)>;

    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    // Lays `Points()` points for a truck at `position` yawed `rotation` degrees that steers to `lane`
    // on a road `width` wide (the road width less the truck's); true when the line meets an obstacle,
    // and then the cross stands at the line's end (it is hidden otherwise).
    bool Lay(const Platform::Vector3& position, float rotation, float lane, float width,
             const ProbeFunction& probe);
    std::span<const Platform::Vector3> Points() const { return _positions; }
    int PointCount() const { return _points; }
    // Rebuilds the point array (at least 2 points) and hands it to the line.
    void SetPointCount(int points);

protected:
    void Start() override { Rebuild(); }
    void Update() override;

private:
    void Rebuild();
    Probe Cast(float x, float z) const;

    Platform::Ref<Platform::LineRenderer> _renderer;
    int _points = 2;
    float _length = 30.0f;
    float _materialOffsetSpeed = 0.5f;
    Platform::Vector3 _offset{0.0f, 0.2f, -0.2f};
    int _groundMask = 0;
    int _killMask = 0;
    float _rotationCoeff = 30.0f;
    float _acc = 1.0f; // kept for the designers' files; nothing reads it
    Platform::Ref<Platform::Transform> _cross;

    Services::TruckService* _truckService = nullptr;
    const Services::TruckService::Settings* _truckSettings = nullptr;
    const Services::RoadService::Settings* _roadSettings = nullptr;
    std::vector<Platform::Vector3> _positions;
    int _lastPoints = 0;
    ProbeFunction _cast;
};

} // namespace Quorvane
