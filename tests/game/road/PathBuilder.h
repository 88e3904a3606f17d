#pragma once

#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "road/RoadPathController.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Testing {

// A baked path along +z from the origin: `segments` steps of `step` units, run from sample
// `startPoint` to sample `endpoint`. Added to `object`, so it registers on the object's first frame.
inline Quorvane::RoadPathController& AddStraightPath(Platform::GameObject& object, int segments, float step,
                                                     int startPoint, int endpoint) {
    auto& path = object.AddComponent<Quorvane::RoadPathController>();
    path.SetStep(step);
    path.SetStartPoint(startPoint);
    path.SetEndpoint(endpoint);
    const std::vector<Platform::Vector3> line{
        Platform::Math::Zero3, Platform::Vector3(0.0f, 0.0f, step * static_cast<float>(segments))};
    std::string error;
    EXPECT_TRUE(path.Bake(line, error)) << error;
    return path;
}

} // namespace Testing
