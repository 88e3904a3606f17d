#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "skins/Parallax.h"
#include "skins/TrailController.h"
#include "skins/WindView.h"
#include "support/FieldSetter.h"
#include "support/TestWorld.h"
#include "truck/TruckService.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Platform::GameObject;
using Platform::Vector3;
using Quorvane::TrailController;

constexpr float Width = 6.0f; // road 8 m less a 2 m truck
constexpr float Length = 30.0f;
constexpr float Pi = 3.14159265f;

class TrailTest : public ::testing::Test {
protected:
    Testing::TestWorld world;
    GameObject& object = GameObject::Create("Trail");
    GameObject& cross = GameObject::Create("Cross");
    TrailController& trail = object.AddComponent<TrailController>();
    Platform::LineRenderer& line = object.AddComponent<Platform::LineRenderer>();

    void SetUp() override {
        ASSERT_TRUE(Testing::SetField(trail, "_renderer", &object));
        ASSERT_TRUE(Testing::SetField(trail, "_cross", &cross));
        ASSERT_TRUE(Testing::SetField(trail, "_offset", Vector3(0.0f, 0.2f, -0.2f)));
        trail.SetPointCount(10);
    }

    // Flat ground 1 m up; a deadly obstacle over the z range [from, to).
    static TrailController::ProbeFunction ObstacleBetween(float from, float to) {
        return [from, to](float, float z) { return TrailController::Probe{1.0f, z >= from && z < to}; };
    }
    // Where point i lies along the road for a truck at z = 100.
    static float PointZ(int i, int points = 10) {
        return 100.0f + Length * static_cast<float>(i) / static_cast<float>(points);
    }
};

TEST_F(TrailTest, AnObstacleEndsTheLineAtTheLastSafePointWithTheCrossThere) {
    struct Case {
        const char* what;
        int under; // the point over the obstacle
        int last;  // the point every later one repeats
    };
    const Case cases[] = {{"under point 3 of 10", 3, 2}, {"under point 0", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool hit = trail.Lay(Vector3(1.5f, 0.0f, 100.0f), 0.0f, -1.0f, Width,
                                   ObstacleBetween(PointZ(c.under) - 0.5f, PointZ(c.under) + 0.5f));
        EXPECT_TRUE(hit);
        const auto points = trail.Points();
        ASSERT_EQ(points.size(), 10u);
        for (int i = c.last + 1; i < 10; ++i) {
            EXPECT_EQ(points[static_cast<std::size_t>(i)], points[static_cast<std::size_t>(c.last)])
                << "point " << i;
        }
        if (c.last > 0) {
            EXPECT_NE(points[static_cast<std::size_t>(c.last)], points[static_cast<std::size_t>(c.last - 1)]);
        }
        EXPECT_NEAR(points[static_cast<std::size_t>(c.last)].z, PointZ(c.last) - 0.2f, 1e-4f);
        EXPECT_TRUE(cross.ActiveSelf());
        EXPECT_EQ(cross.GetTransform().Position(), points[static_cast<std::size_t>(c.last)]);
    }
    // A clear road: the line runs its whole length on the ground and the cross goes.
    EXPECT_FALSE(trail.Lay(Vector3(0.0f, 0.0f, 100.0f), 0.0f, 0.0f, Width, ObstacleBetween(0.0f, 0.0f)));
    EXPECT_FALSE(cross.ActiveSelf());
    EXPECT_NEAR(trail.Points()[9].z, PointZ(9) - 0.2f, 1e-4f);
    EXPECT_NEAR(trail.Points()[9].y, 1.2f, 1e-5f) << "on the ground, lifted by the offset";
}

TEST_F(TrailTest, TheLineCrossesToTheTargetAndBowsTowardAYawedTrucksHeading) {
    const auto flat = ObstacleBetween(0.0f, 0.0f);
    // Straight truck at the centre steering to the right edge: x = (W/2) (1 - cos(f pi)) / 2.
    ASSERT_FALSE(trail.Lay(Vector3(0.0f, 0.0f, 100.0f), 0.0f, 1.0f, Width, flat));
    for (int i = 0; i < 10; ++i) {
        const float f = static_cast<float>(i) / 10.0f;
        EXPECT_NEAR(trail.Points()[static_cast<std::size_t>(i)].x,
                    0.5f * Width * (1.0f - std::cos(f * Pi)) * 0.5f, 1e-4f)
            << "point " << i;
    }
    // Yawed 30 degrees (the coefficient's default) and steering where it is, at x = -1.5: the line
    // bows by (W/2) (1 - f) sin(f pi) and comes back toward the truck's place.
    ASSERT_FALSE(trail.Lay(Vector3(-1.5f, 0.0f, 100.0f), 30.0f, -0.5f, Width, flat));
    float widest = 0.0f;
    for (int i = 0; i < 10; ++i) {
        const float f = static_cast<float>(i) / 10.0f;
        const float bow = 0.5f * Width * (1.0f - f) * std::sin(f * Pi);
        EXPECT_NEAR(trail.Points()[static_cast<std::size_t>(i)].x, -1.5f + bow, 1e-4f) << "point " << i;
        widest = std::max(widest, bow);
    }
    EXPECT_NEAR(widest, 0.58f * 0.5f * Width, 0.05f);
    // Two points: one at the truck, one half the length ahead.
    trail.SetPointCount(1);
    ASSERT_EQ(trail.PointCount(), 2) << "raised to two";
    ASSERT_FALSE(trail.Lay(Vector3(0.0f, 0.0f, 100.0f), 0.0f, 1.0f, Width, flat));
    EXPECT_NEAR(trail.Points()[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(trail.Points()[1].x, 0.25f * Width, 1e-4f);
    EXPECT_NEAR(trail.Points()[1].z, 100.0f + 0.5f * Length - 0.2f, 1e-4f);
}

TEST(ParallaxTest, TheLayerStartsItsForceHighAndSinksToRestAtTheFinish) {
    Testing::TestWorld world;
    auto& layer = GameObject::Create("Hills").AddComponent<Quorvane::Parallax>();
    ASSERT_TRUE(Testing::SetField(layer, "_verticalForce", 12.0f));
    ASSERT_TRUE(Testing::SetField(layer, "_horizontalForce", 4.0f));
    EXPECT_EQ(layer.Offset(0.0f, 0.0f), Vector3(0.0f, 12.0f, 0.0f));
    EXPECT_EQ(layer.Offset(1.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(layer.Offset(0.5f, 0.0f).y, 6.0f, 1e-5f) << "the linear curve: half way down at half way";
    EXPECT_NEAR(layer.Offset(1.0f, 1.0f).x, 4.0f, 1e-5f) << "a full yaw offset moves it its whole force";
}

TEST(WindViewTest, TheWindFollowsTheSpeedOverTheTopSpeedAndFadesWithoutATruck) {
    Testing::TestWorld world;
    GameObject& object = GameObject::Create("Wind");
    object.SetActive(false); // wakes once set up, as from a scene file
    auto& effect = object.AddComponent<Platform::ParticleSystem>();
    effect.SetStartSpeedMultiplier(3.0f);
    effect.SetStartColor(Platform::Vector4(0.9f, 0.9f, 1.0f, 0.5f));
    auto& wind = object.AddComponent<Quorvane::WindView>();
    ASSERT_TRUE(Testing::SetField(wind, "_particleSystem", &object));
    ASSERT_TRUE(Testing::SetField(wind, "_modifyVelocity", true));
    Quorvane::Services::TruckService::Settings settings;
    ASSERT_TRUE(Testing::SetField(settings, "_speed2", 20.0f));
    const float top = settings.Movement().Speed2();
    ASSERT_EQ(top, 20.0f);
    wind.Inject(nullptr, &settings);
    object.SetActive(true); // captures the effect's start values

    wind.Apply(top);
    EXPECT_FLOAT_EQ(effect.StartSpeedMultiplier(), 3.0f);
    EXPECT_FLOAT_EQ(effect.VelocityOverLifetimeSpeedMultiplier(), 1.0f);
    EXPECT_EQ(effect.StartColor(), Platform::Vector4(0.9f, 0.9f, 1.0f, 1.0f))
        << "the captured alpha is replaced";
    wind.Apply(0.5f * top);
    EXPECT_FLOAT_EQ(effect.StartSpeedMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(effect.StartColor().w, 0.5f);
    world.Step(); // a physics step without a truck: speed 0
    world.RunFor(0.1f);
    EXPECT_FLOAT_EQ(effect.StartSpeedMultiplier(), 0.0f);
    EXPECT_FLOAT_EQ(effect.StartColor().w, 0.0f);
}

} // namespace
