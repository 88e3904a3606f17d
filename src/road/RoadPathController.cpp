/*
 * Turns the road's anchors into evenly spaced samples and answers where a point on the path lies
 * and which way it heads. Bake runs while authoring: it gathers the anchors, drops repeated
 * points, resamples the line and stores the results in the fields. In the game, Start checks those
 * stored values and registers the path with the service. WorldPosition and LookAt take a distance
 * along the path, let Locate turn it into a segment and a fraction, and read the samples forwards
 * or backwards by lane.
 */
#include "road/RoadPathController.h"

#include "finish/FinishController.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "road/ChunkView.h"
#include "road/RoadAnchor.h"
#include "road/RoadPathService.h"
#include "util/ReadOnlyInspectorAttribute.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Quorvane {

using Platform::Vector3;
using Services::Lane;

namespace {

// Anchors closer than this are the same joint (the end of one piece and the start of the next).
constexpr float SamePointDistance = 1e-4f;

// The first service found wins: scenes in index order, then the one that survives scene loads.
Services::RoadPathService* FindRoadPathService() {
    Platform::SceneManager& scenes = Platform::Engine::Current().Scenes();
    auto search = [](const Platform::Scene& scene) -> Services::RoadPathService* {
        for (const Platform::GameObject* root : scene.RootObjects()) {
            if (auto* service = root->GetComponentInChildren<Services::RoadPathService>()) {
                return service;
            }
        }
        return nullptr;
    };
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i) {
        if (auto* service = search(scenes.GetSceneAt(i))) {
            return service;
        }
    }
    return search(scenes.DontDestroyOnLoadScene());
}

// Without a finish a level can only be lost: the truck runs off the end of the road.
struct RoadWithFinish : Platform::FieldRule {
    bool Accepts(const Platform::RefBase& road) const {
        // No road, or a road with no chunks laid yet, is an authoring file before baking (a baked path
        // without a road fails on its own).
        auto* object = dynamic_cast<Platform::GameObject*>(road.GetObject());
        // Refused in one case only: there are chunks under the road but no finish among them.
        return object == nullptr || object->GetComponentInChildren<ChunkView>(true) == nullptr ||
               object->GetComponentInChildren<FinishController>(true) != nullptr;
    }
    std::string Expected() const {
        return "the level's road with its finish (a FinishController on a chunk under it, as in the Finish "
               "chunk's FinishLine)";
    }
};

} // namespace

void RoadPathController::Fields(Platform::FieldVisitor& v) {
    v("_road", _road, RoadWithFinish{});
    v("_step", _step);
    // Unlike the read-only fields below, Bake leaves these two alone, so a shorter road can put
    // _endpoint outside the new samples; CheckBaked then reports it.
    v("_startPoint", _startPoint);
    v("_endpoint", _endpoint);
    v("_realStep", _realStep, ReadOnlyInspectorAttribute{});
    v("_distance", _distance, ReadOnlyInspectorAttribute{});
    v("_count", _count, ReadOnlyInspectorAttribute{});
    v("_points", _points, ReadOnlyInspectorAttribute{});
    v("_lookAt", _lookAt, ReadOnlyInspectorAttribute{});
    v("_lookAtOpposite", _lookAtOpposite, ReadOnlyInspectorAttribute{});
}

void RoadPathController::Start() {
    if (!CheckBaked().empty()) {
        // Not a path to drive on: the level loader refuses the level and says why.
        return;
    }
    Services::RoadPathService* service = FindRoadPathService();
    if (service == nullptr) {
        Platform::Log::Error(
            fmt::format("RoadPathController on '{}': no RoadPathService in the loaded scenes, "
                        "the level's path is not registered",
                        Name()),
            &GetGameObject());
        return;
    }
    _roadPathService = service;
    service->Register(*this);
}

std::string RoadPathController::CheckBaked() const {
    // The negated test also catches NaN, which is not greater than anything; infinity needs the
    // second test.
    if (!(_realStep > 0.0f) || !std::isfinite(_realStep)) {
        return fmt::format("_realStep is {}, it must be positive", _realStep);
    }
    // Look-ups use segments 1 to _count - 2, so 3 is the smallest count that has one.
    if (_count < 3) {
        return fmt::format("_count is {}, at least 3 samples are needed", _count);
    }
    if (_points.size() < static_cast<std::size_t>(_count)) {
        return fmt::format("_points holds {} samples, _count says {}", _points.size(), _count);
    }
    if (_startPoint < 0 || _endpoint >= _count || _startPoint >= _endpoint) {
        return fmt::format("_startPoint {} and _endpoint {} must satisfy 0 <= start < end < _count ({})",
                           _startPoint, _endpoint, _count);
    }
    return {};
}

Vector3 RoadPathController::Sample(int index) const {
    if (_points.empty()) {
        return Platform::Math::Zero3;
    }
    // Clamped, so that hand-edited or short data never reads outside the samples.
    const int last = static_cast<int>(_points.size()) - 1;
    return _points[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

RoadPathController::Segment RoadPathController::Locate(float splinePosition) const {
    // Never below 1, because std::clamp needs its upper bound at or above the lower one.
    const int maxIndex = std::max(1, _count - 2);
    if (!(_realStep > 0.0f) || !std::isfinite(splinePosition)) {
        return Segment{1, 0.0f};
    }
    // Clamp as a float first: a huge position must not overflow the conversion.
    const float step = std::floor(splinePosition / _realStep);
    // With _realStep 2 and _count 11, position 7 gives index 3 and t 0.5, while position 50 is
    // held at index 9 with t 1. Positions below one step stay at index 1 with t 0, so Passing
    // starts from sample 1, not 0.
    const int index = static_cast<int>(std::clamp(step, 1.0f, static_cast<float>(maxIndex)));
    const float t =
        Platform::Math::Clamp01((splinePosition - _realStep * static_cast<float>(index)) / _realStep);
    return Segment{index, t};
}

Vector3 RoadPathController::WorldPosition(float splinePosition, Lane lane) const {
    const Segment segment = Locate(splinePosition);
    Vector3 from;
    Vector3 to;
    switch (lane) {
    case Lane::Passing:
        from = Sample(segment.index);
        to = Sample(segment.index + 1);
        break;
    case Lane::Opposite:
        // Mirrored: with 11 samples, segment 3 runs from sample 8 to sample 7, and segment 1
        // starts at the last counted sample, 10.
        from = Sample(_count - segment.index);
        to = Sample(_count - segment.index - 1);
        break;
    default:
        return Platform::Math::Zero3;
    }
    return from + (to - from) * segment.t;
}

// The result is the difference of neighbouring samples, not a unit vector. For Opposite, point 0
// reads the extra sample beyond the end.
Vector3 RoadPathController::LookAt(int point, Lane lane) const {
    switch (lane) {
    case Lane::Passing:
        return Sample(point + 1) - Sample(point);
    case Lane::Opposite:
        return Sample(_count - point - 1) - Sample(_count - point);
    default:
        return Platform::Math::Zero3;
    }
}

Vector3 RoadPathController::LookAt(float splinePosition, Lane lane) const {
    const Segment segment = Locate(splinePosition);
    const Vector3 a = LookAt(segment.index, lane);
    const Vector3 b = LookAt(segment.index + 1, lane);
    // Blending towards the next sample's direction keeps the heading continuous: at t 1 it equals
    // the value the next segment starts with.
    return a + (b - a) * segment.t;
}

bool RoadPathController::Bake(const std::vector<Vector3>& centreLine, std::string& error) {
    if (!(_step > 0.0f) || !std::isfinite(_step)) {
        error = fmt::format("RoadPathController on '{}': _step is {}, it must be positive", Name(), _step);
        return false;
    }
    std::vector<Vector3> line;
    line.reserve(centreLine.size());
    for (const Vector3& point : centreLine) {
        // Compared with the last point kept, so each stretch of the line is longer than
        // SamePointDistance and the division by its length below never meets a zero.
        if (line.empty() || Platform::Math::Distance(line.back(), point) > SamePointDistance) {
            line.push_back(point);
        }
    }
    if (line.size() < 2) {
        error =
            fmt::format("RoadPathController on '{}': the centre line needs two distinct points, it has {}",
                        Name(), line.size());
        return false;
    }
    // Lengths in double, so that a long road does not drift from i x step.
    std::vector<double> lengths;
    lengths.reserve(line.size() - 1);
    double total = 0.0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        lengths.push_back(static_cast<double>(Platform::Math::Distance(line[i], line[i + 1])));
        total += lengths.back();
    }
    // At least two segments: look-ups use segments 1 to Count - 2.
    const long segments = std::max(2L, std::lround(total / static_cast<double>(_step)));
    const double realStep = total / static_cast<double>(segments);

    std::vector<Vector3> points;
    points.reserve(static_cast<std::size_t>(segments) + 2);
    std::size_t segment = 0;
    double segmentStart = 0.0;
    for (long i = 0; i < segments; ++i) {
        const double target = realStep * static_cast<double>(i);
        // Targets only grow, so the search carries on from the current stretch. With stretches of
        // 3 and 7 and a target of 5 it moves to the second, which starts at 3, and t is 2/7. The
        // size test keeps segment + 1 inside the line.
        while (segment + 2 < line.size() && segmentStart + lengths[segment] < target) {
            segmentStart += lengths[segment];
            ++segment;
        }
        const double t = std::clamp((target - segmentStart) / lengths[segment], 0.0, 1.0);
        points.push_back(line[segment] + (line[segment + 1] - line[segment]) * static_cast<float>(t));
    }
    // The end is copied, not computed, so rounding cannot move it.
    points.push_back(line.back());
    // One sample beyond the end, along the last segment: the Passing look-up at the far end reads it.
    points.push_back(points.back() + (points.back() - points[points.size() - 2]));

    // No field is written before this point, so a failed bake keeps the previous path. _count and
    // _points must be in place before the loop below, because LookAt reads them.
    _realStep = static_cast<float>(realStep);
    _distance = static_cast<float>(total);
    // Leaves out the extra sample: 5 segments give a _count of 6 and 7 points.
    _count = static_cast<int>(segments) + 1;
    _points = std::move(points);
    _lookAt.resize(static_cast<std::size_t>(_count));
    _lookAtOpposite.resize(static_cast<std::size_t>(_count));
    for (int i = 0; i < _count; ++i) {
        _lookAt[static_cast<std::size_t>(i)] = LookAt(i, Lane::Passing);
        _lookAtOpposite[static_cast<std::size_t>(i)] = LookAt(i, Lane::Opposite);
    }
    return true;
}

bool RoadPathController::Bake(std::string& error) {
    if (!_road) {
        error = fmt::format("RoadPathController on '{}': _road is not set, nothing to bake", Name());
        return false;
    }
    std::vector<RoadAnchor*> anchors;
    _road->GetComponentsInChildren<RoadAnchor>(anchors, true);
    std::vector<Vector3> line;
    line.reserve(anchors.size());
    // Hierarchy order becomes path order, which is why Spawn sorts the chunks. An end and a start
    // that meet collapse to one point in the other Bake.
    for (const RoadAnchor* anchor : anchors) {
        line.push_back(anchor->GetTransform().Position());
    }
    return Bake(line, error);
}

} // namespace Quorvane
