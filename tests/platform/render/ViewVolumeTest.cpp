/*
 * Checks which boxes a camera's view volume keeps when the world is drawn bent, and which mesh
 * detail it picks. Clip repeats the bending on the CPU and Inside tests the result against the
 * clip volume, which gives an answer independent of Sees to compare with. One test throws random
 * boxes at several bends, one uses hand-placed boxes seen by a straight and a bent view, and the
 * last is a table of shapes and detail levels.
 */
#include "platform/render/ViewVolume.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/PrimitiveMesh.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using Platform::Vector3;
using Platform::Vector4;
using Platform::ViewVolume;

// The game's view: behind and above the road, tilted down, portrait.
class ViewVolumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::GameObject& eye = Platform::GameObject::Create("Camera");
        eye.GetTransform().SetPosition(Vector3(0.0f, 6.0f, -10.0f));
        eye.GetTransform().SetRotation(Platform::Math::Euler(12.0f, 20.0f, 0.0f));
        _camera = &eye.AddComponent<Platform::Camera>();
        _camera->SetFieldOfView(40.0f);
        _camera->SetFarClipPlane(400.0f);
    }

    // Where the vertex shader puts a world point, in clip space.
    static Vector4 Clip(const ViewVolume& view, const Vector3& point) {
        // Points behind the eye are held at 0 and stay unbent; squaring a negative distance would
        // bend them just like points ahead.
        const float ahead = std::max(glm::dot(point - view.Eye(), view.BendForward()), 0.0f);
        const float curve = ViewVolume::BendScale * ahead * ahead;
        const Vector3 bent =
            point + Vector3(0.0f, view.Bend() * curve, 0.0f) + view.BendRight() * (view.BendH() * curve);
        return view.ViewProjection() * Vector4(bent, 1.0f);
    }
    // Compares with w before any division. A point with negative w fails by itself, since no
    // absolute value is below zero, so points behind the camera need no test of their own.
    static bool Inside(const Vector4& clip) {
        return std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w && std::abs(clip.z) <= clip.w;
    }

    Testing::TestWorld _world;
    Platform::Camera* _camera = nullptr;
};

// Whatever the bend, a box with any point the shader would put on screen is kept; and the test
// means something: plenty of boxes are dropped too.
TEST_F(ViewVolumeTest, NeverDropsABoxWithAPointTheBentViewShows) {
    // The fixed seed repeats the same boxes on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-250.0f, 250.0f), y(-80.0f, 60.0f), z(-60.0f, 450.0f),
        size(0.2f, 30.0f), unit(-1.0f, 1.0f);
    struct Bend {
        float bend, bendH;
    };
    for (const Bend b : {Bend{0.0f, 0.0f}, Bend{-0.3f, -0.3f}, Bend{-1.5f, 1.0f}, Bend{2.0f, -3.0f}}) {
        const ViewVolume view(*_camera, b.bend, b.bendH);
        int shown = 0;
        int dropped = 0;
        for (int i = 0; i < 3000; ++i) {
            const Vector3 centre(x(random), y(random), z(random));
            const Vector3 extent(size(random), size(random), size(random));
            bool visible = false;
            // Looks for one point of the box that shows, and stops at the first. The check goes
            // one way only: a shown point proves the box must be kept, while 200 misses prove
            // nothing, so a box kept without a shown point is no failure.
            for (int s = 0; s < 200 && !visible; ++s) {
                visible =
                    Inside(Clip(view, centre + extent * Vector3(unit(random), unit(random), unit(random))));
            }
            const bool kept = view.Sees(centre, extent);
            if (visible) {
                ++shown;
                ASSERT_TRUE(kept) << "bend " << b.bend << ", " << b.bendH << ": box at " << centre.x << " "
                                  << centre.y << " " << centre.z << " of half size " << extent.x << " "
                                  << extent.y << " " << extent.z << " shows but was dropped";
            }
            dropped += kept ? 0 : 1;
        }
        // Without these floors the test would also pass if no box ever showed, or if Sees simply
        // kept everything.
        EXPECT_GT(shown, 100) << "bend " << b.bend << ", " << b.bendH;
        EXPECT_GT(dropped, 1000) << "bend " << b.bend << ", " << b.bendH;
    }
}

TEST_F(ViewVolumeTest, KeepsWhatTheBendBringsIntoViewAndDropsWhatItTakesAway) {
    const ViewVolume straight(*_camera, 0.0f, 0.0f);
    const float side = 2.5f;
    const ViewVolume bent(*_camera, -1.0f, side);
    const Vector3 eye = straight.Eye();
    const Vector3 ahead = eye + straight.BendForward() * 150.0f;
    // About 150 m ahead the bend sinks a point by some 20 m and moves it 2.5 times as far to the
    // right, out of the view: what sits that far up and left of the view's middle is moved into it.
    const Vector3 middle = eye + _camera->GetTransform().Forward() * 150.0f;
    // Measured along the bend's forward direction, as Clip does, and not taken as 150, because the
    // view axis is tilted.
    const float depth = glm::dot(middle - eye, straight.BendForward());
    const float curve = ViewVolume::BendScale * depth * depth;
    // Undoes in advance what Clip adds for bends of -1 and 2.5: the point is raised by curve,
    // which the bend takes away, and set 2.5 times curve to the left, which the bend adds to the
    // right. Bent, it lands at the middle of the view.
    const Vector3 broughtIn = middle + Vector3(0.0f, curve, 0.0f) - straight.BendRight() * (side * curve);
    // Small boxes, so that the answer for the box agrees with the one for its centre, which is all
    // Clip is given.
    const Vector3 half(0.5f);
    struct Case {
        const char* what;
        Vector3 centre;
        bool straightSees, bentSees;
    };
    const Case cases[] = {
        {"in the middle, near", eye + _camera->GetTransform().Forward() * 20.0f, true, true},
        {"above and left of the view, brought in by the bend", broughtIn, false, true},
        {"in the middle far ahead, moved out by the bend", middle, true, false},
        {"behind the camera", eye - straight.BendForward() * 5.0f, false, false},
        {"far to the left of the road", ahead - straight.BendRight() * 300.0f, false, false},
        {"past the far plane", eye + _camera->GetTransform().Forward() * 450.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(straight.Sees(c.centre, half), c.straightSees);
        EXPECT_EQ(bent.Sees(c.centre, half), c.bentSees);
        EXPECT_EQ(Inside(Clip(bent, c.centre)), c.bentSees) << "the case is where it says";
    }
}

TEST_F(ViewVolumeTest, DetailIsCoarseForSmallThingsAndFineForLongBentOnes) {
    struct Case {
        Platform::PrimitiveType type;
        Vector3 extent;
        float bend;
        int detail;
    };
    const int finest = Platform::PrimitiveMesh::Finest;
    // Detail rises from 0, the coarsest, with length and bend together: the box 110 long needs 0
    // when straight but the finest when bent, and at the same bend 14 gives 2 and 3 gives 0. The
    // sphere gets the finest even when tiny and unbent.
    const Case cases[] = {
        {Platform::PrimitiveType::Box, {0.3f, 0.9f, 0.3f}, -0.3f, 0},        // a body part
        {Platform::PrimitiveType::Box, {1.5f, 1.5f, 3.0f}, -0.3f, 0},        // a truck
        {Platform::PrimitiveType::Box, {4.0f, 0.5f, 110.0f}, 0.0f, 0},       // a road without bend
        {Platform::PrimitiveType::Box, {4.0f, 0.5f, 110.0f}, -0.3f, finest}, // the bent road
        {Platform::PrimitiveType::Box, {4.0f, 0.5f, 14.0f}, -0.3f, 2},       // a long block
        {Platform::PrimitiveType::Plane, {5.0f, 0.0f, 5.0f}, -0.3f, 1},
        {Platform::PrimitiveType::Sphere, {0.1f, 0.1f, 0.1f}, 0.0f, finest}, // one mesh only
    };
    for (const Case& c : cases) {
        const ViewVolume view(*_camera, c.bend, 0.0f);
        EXPECT_EQ(view.Detail(c.type, c.extent), c.detail)
            << Platform::EnumName(c.type) << " " << c.extent.x << " " << c.extent.y << " " << c.extent.z;
    }
}

} // namespace
