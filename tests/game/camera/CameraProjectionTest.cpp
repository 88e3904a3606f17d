/*
 * Checks how a camera maps world points to the viewport, where x and y run from 0 to 1 and z is
 * the depth in units. The fixture sets a 60 degree vertical view and a portrait aspect; the tests
 * then vary the point, the camera's pose or the lens values.
 */
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Platform::Vector3;
using Platform::Vector4;
namespace Math = Platform::Math;

constexpr float Tolerance = 1e-4f;

class CameraProjectionTest : public ::testing::Test {
protected:
    // Declared first so that the world exists before the object below is created in it.
    Testing::TestWorld world;
    Platform::GameObject& object = Platform::GameObject::Create("Camera");
    Platform::Camera& camera = object.AddComponent<Platform::Camera>();

    void SetUp() override {
        camera.SetFieldOfView(60.0f);
        camera.SetAspect(1080, 1920); // the portrait phone screen
    }
    // The parameter hides the fixture's world member.
    void ExpectViewport(const Vector3& world, const Vector3& expected) {
        const Vector3 v = camera.WorldToViewportPoint(world);
        EXPECT_NEAR(v.x, expected.x, Tolerance);
        EXPECT_NEAR(v.y, expected.y, Tolerance);
        EXPECT_NEAR(v.z, expected.z, Tolerance);
    }
};

TEST_F(CameraProjectionTest, ViewportRunsFromBottomLeftToTopRightWithDepthInUnits) {
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5625f);
    // Half the view height at depth 10: 10 x tan 30 is about 5.77, and half the width is 0.5625 of
    // that, about 3.25.
    const float up = 10.0f * std::tan(30.0f * Math::Deg2Rad);
    const float right = up * 0.5625f;
    ExpectViewport(Vector3(0.0f, 0.0f, 10.0f), Vector3(0.5f, 0.5f, 10.0f));
    ExpectViewport(Vector3(0.0f, up, 10.0f), Vector3(0.5f, 1.0f, 10.0f));
    ExpectViewport(Vector3(-right, -up, 10.0f), Vector3(0.0f, 0.0f, 10.0f));
    ExpectViewport(Vector3(right * 0.5f, 0.0f, 10.0f), Vector3(0.75f, 0.5f, 10.0f));
    EXPECT_LT(camera.WorldToViewportPoint(Vector3(0.0f, 0.0f, -5.0f)).z, 0.0f);
}

TEST_F(CameraProjectionTest, TheCamerasPoseMovesTheView) {
    // High behind the origin, pitched 45 degrees down at it, as the rig looks at the road.
    object.GetTransform().SetPositionAndRotation(Vector3(0.0f, 10.0f, -10.0f),
                                                 Math::Euler(45.0f, 0.0f, 0.0f));
    ExpectViewport(Vector3(0.0f), Vector3(0.5f, 0.5f, std::sqrt(200.0f)));
    const Vector3 ahead = camera.WorldToViewportPoint(Vector3(0.0f, 0.0f, 5.0f));
    EXPECT_GT(ahead.y, 0.5f); // farther up the road is higher on screen
    const Vector3 toTheRight = camera.WorldToViewportPoint(Vector3(2.0f, 0.0f, 0.0f));
    EXPECT_GT(toTheRight.x, 0.5f);

    // The projection matrix agrees with the viewport mapping.
    const Vector3 point(1.5f, 0.5f, 3.0f);
    // Applied right to left: world to camera, then to clip space. Dividing by w gives -1 to 1,
    // which halving and adding 0.5 turns into 0 to 1.
    const Vector4 clip = camera.ProjectionMatrix() * camera.WorldToCameraMatrix() * Vector4(point, 1.0f);
    const Vector3 viewport = camera.WorldToViewportPoint(point);
    EXPECT_NEAR(0.5f + 0.5f * clip.x / clip.w, viewport.x, Tolerance);
    EXPECT_NEAR(0.5f + 0.5f * clip.y / clip.w, viewport.y, Tolerance);
    EXPECT_NEAR(clip.w, viewport.z, Tolerance);
}

TEST_F(CameraProjectionTest, DegenerateValuesNeverBreakTheMapping) {
    camera.SetAspect(0, 1920);
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5625f); // a size with no area is ignored
    camera.SetFieldOfView(0.0f);
    camera.SetAspect(0.0f);
    const Vector3 v = camera.WorldToViewportPoint(Vector3(1.0f, 1.0f, 10.0f));
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    // Depth 0 leaves nothing to divide by, so the mapping gives the centre.
    ExpectViewport(Vector3(3.0f, 4.0f, 0.0f), Vector3(0.5f, 0.5f, 0.0f)); // in the camera's own plane
}

} // namespace
