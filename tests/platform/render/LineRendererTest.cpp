/*
 * Checks the vertex strip that a line renderer builds for a given eye position. The fixture lays a
 * three-point line along z with a width and a colour at each end, and each test changes the
 * alignment, space or points and then reads what BuildStrip returns. Vertices come in pairs: 2 * i
 * and 2 * i + 1 are the two edges of the ribbon at point i.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using Platform::LineAlignment;
using Platform::LineRenderer;
using Platform::Vector3;
using Platform::Vector4;

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class LineRendererTest : public ::testing::Test {
protected:
    // Declared first because members are initialised in order, so the world exists before the
    // object and its component are created.
    Testing::TestWorld world;
    Platform::GameObject& object = Platform::GameObject::Create("Trail");
    LineRenderer& line = object.AddComponent<LineRenderer>();

    void SetUp() override {
        // Even spacing puts the middle point exactly halfway, which the expected widths and
        // colours rely on.
        const Vector3 points[] = {Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 10.0f),
                                  Vector3(0.0f, 0.0f, 20.0f)};
        line.SetPositions(points);
        line.SetWidth(2.0f, 1.0f);
        line.SetStartColor(Vector4(1.0f, 0.0f, 0.0f, 1.0f));
        line.SetEndColor(Vector4(0.0f, 0.0f, 1.0f, 0.0f));
    }
};

TEST_F(LineRendererTest, ViewAlignedStripFacesTheEyeWithWidthAndColourAlongIt) {
    // Eye straight above: the ribbon lies flat, across x.
    const auto strip = line.BuildStrip(Vector3(0.0f, 50.0f, 10.0f));
    ASSERT_EQ(strip.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Width runs from 2 to 1 over the line, so points 0, 1 and 2 give 2, 1.5 and 1.
        const float width = std::abs(strip[2 * i + 1].position.x - strip[2 * i].position.x);
        EXPECT_NEAR(width, 2.0f - 0.5f * static_cast<float>(i), 1e-4f) << i;
        EXPECT_NEAR(strip[2 * i].position.y, 0.0f, 1e-4f);
        EXPECT_NEAR(strip[2 * i].uv.x, 10.0f * static_cast<float>(i), 1e-4f) << "distance along the line";
    }
    EXPECT_EQ(strip[2].color, Vector4(0.5f, 0.0f, 0.5f, 0.5f));
    // Eye off to the side: the ribbon turns upright, across y.
    const auto side = line.BuildStrip(Vector3(50.0f, 0.0f, 10.0f));
    EXPECT_NEAR(std::abs(side[1].position.y - side[0].position.y), 2.0f, 1e-4f);
    EXPECT_NEAR(side[1].position.x, 0.0f, 1e-4f);
}

TEST_F(LineRendererTest, TransformZAlignmentIgnoresTheEye) {
    line.SetAlignment(LineAlignment::TransformZ);
    object.GetTransform().SetRotation(Platform::Math::Euler(-90.0f, 0.0f, 0.0f)); // z points up
    ExpectNear(object.GetTransform().Forward(), Vector3(0.0f, 1.0f, 0.0f), "object z");
    for (const Vector3 eye :
         {Vector3(50.0f, 0.0f, 10.0f), Vector3(0.0f, 50.0f, 10.0f), Vector3(-5.0f, 1.0f, -5.0f)}) {
        const auto strip = line.BuildStrip(eye);
        // Stops here on a wrong count, since the indexing below would run past the end.
        ASSERT_EQ(strip.size(), 6u);
        EXPECT_NEAR(std::abs(strip[1].position.x - strip[0].position.x), 2.0f, 1e-4f);
        EXPECT_NEAR(strip[0].position.y, 0.0f, 1e-4f) << "flat on the ground from any eye";
        EXPECT_NEAR(strip[1].position.y, 0.0f, 1e-4f);
    }
}

TEST_F(LineRendererTest, LocalPointsFollowTheTransformAndEditsAreChecked) {
    Testing::LogCapture log;
    line.SetUseWorldSpace(false);
    object.GetTransform().SetPosition(Vector3(5.0f, 1.0f, 0.0f));
    line.SetPosition(2, Vector3(0.0f, 0.0f, 30.0f));
    // Index 3 is one past the last of three points: the edit is logged and must not grow the line.
    line.SetPosition(3, Vector3(1.0f));
    EXPECT_TRUE(log.Contains("SetPosition(3)"));
    EXPECT_EQ(line.PositionCount(), 3);
    const auto strip = line.BuildStrip(Vector3(5.0f, 50.0f, 0.0f));
    // The middle of a pair is the line's own point, whatever the width: local (0, 0, 30) plus the
    // object's (5, 1, 0).
    ExpectNear(0.5f * (strip[4].position + strip[5].position), Vector3(5.0f, 1.0f, 30.0f), "last point");

    line.SetPositionCount(1);
    EXPECT_TRUE(line.BuildStrip(Vector3(0.0f)).empty()) << "one point is no line";
}

} // namespace
