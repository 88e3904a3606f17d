/*
 * Checks how a road line is baked into evenly spaced samples, and how positions and directions are
 * read back from them along both lanes. The first tests ask the path component directly, after a
 * fixture has baked a nine-point line with a corner. The later ones go through the service: a path
 * is baked in a level scene, one world step lets it register, and from then on the service answers
 * from that path. Distances are in world units from sample 0, so a sample's position is its index
 * times the real step.
 */
#include "core/StatService.h"
#include "platform/assets/JsonFieldReader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/di/Container.h"
#include "road/RoadAnchor.h"
#include "road/RoadPathController.h"
#include "road/RoadPathService.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using Platform::GameObject;
using Platform::Vector3;
using Quorvane::RoadPathController;
using Quorvane::Services::Lane;
using Quorvane::Services::RoadPathService;
using Quorvane::Services::StatService;

// An absolute bound, applied to each component on its own and not to the length of the difference.
constexpr float Tolerance = 1e-5f;

void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, Tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, Tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, Tolerance) << what;
}

// Five unit steps along +z, a corner, three unit steps along +x, with a rise on the way.
const std::vector<Vector3> CornerLine{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4},
                                      {0, 0, 5}, {1, 0, 5}, {2, 0, 5}, {3, 0, 5}};

// Members are built in declaration order, so the world exists before the object is created and the
// object before its path component. The baked line has nine samples, 0 to 8, plus an extra one at
// index 9.
class RoadPathTest : public ::testing::Test {
protected:
    Testing::TestWorld world;
    Testing::LogCapture log;
    GameObject& object = GameObject::Create("Path");
    RoadPathController& path = object.AddComponent<RoadPathController>();

    // The step has to be set before Bake, which refuses a step of zero. A failed ASSERT here also
    // keeps the test body from running, so no test reads samples that were never baked.
    void SetUp() override {
        path.SetStep(1.0f);
        path.SetStartPoint(1);
        path.SetEndpoint(7);
        std::string error;
        ASSERT_TRUE(path.Bake(CornerLine, error)) << error;
    }

    // The index is not checked. After SetUp 0 to 9 are valid, where 9 is the extra sample that
    // Count() leaves out.
    Vector3 SampleAt(int index) const { return path.Points()[static_cast<std::size_t>(index)]; }
};

// Eight units at a step of 1 give eight segments and nine samples. The tenth repeats the last
// segment: (3, 0, 5) plus (1, 0, 0) is (4, 0, 5). It is stored in Points() but adds nothing to
// Count() or Distance().
TEST_F(RoadPathTest, BakeKeepsAnEvenlySpacedLineAndAddsOneSampleBeyondTheEnd) {
    EXPECT_EQ(path.Count(), 9);
    EXPECT_FLOAT_EQ(path.RealStep(), 1.0f);
    EXPECT_FLOAT_EQ(path.Distance(), 8.0f);
    ASSERT_EQ(path.Points().size(), 10u);
    for (int i = 0; i < 9; ++i) {
        ExpectNear(SampleAt(i), CornerLine[static_cast<std::size_t>(i)], "sample " + std::to_string(i));
    }
    ExpectNear(SampleAt(9), Vector3(4, 0, 5), "continues the last segment");
    // Start and finish are the sample numbers times the real step: 1 x 1 and 7 x 1.
    EXPECT_FLOAT_EQ(path.StartPosition(), 1.0f);
    EXPECT_FLOAT_EQ(path.FinishPosition(), 7.0f);
}

// A position divided by the step gives a sample number and a fraction between that sample and the
// next. The result is held between sample 1 and sample Count - 1, here 8, whatever the start point
// and endpoint are. So 5.5 lies half way from (0, 0, 5) to (1, 0, 5).
TEST_F(RoadPathTest, PassingPositionsClampToTheFirstAndLastSegment) {
    ExpectNear(path.WorldPosition(0.0f, Lane::Passing), SampleAt(1), "0 gives sample 1, never sample 0");
    ExpectNear(path.WorldPosition(-50.0f, Lane::Passing), SampleAt(1), "before the start");
    // Starts at 1 because position 0 does not give sample 0 but is clamped to sample 1.
    for (int a = 1; a < path.Count(); ++a) {
        ExpectNear(path.WorldPosition(static_cast<float>(a), Lane::Passing), SampleAt(a),
                   "on sample " + std::to_string(a));
    }
    ExpectNear(path.WorldPosition(2.25f, Lane::Passing), Vector3(0, 0, 2.25f), "between samples");
    ExpectNear(path.WorldPosition(5.5f, Lane::Passing), Vector3(0.5f, 0, 5), "past the corner");
    ExpectNear(path.WorldPosition(8.0f, Lane::Passing), SampleAt(8), "the last sample");
    ExpectNear(path.WorldPosition(1e9f, Lane::Passing), SampleAt(8), "far beyond the end");
}

// A distance s on this lane counts down from Count, here 9: s = 1 reads sample 8 and s = 8 reads
// sample 1. At s = 0 the count would land on the extra sample 9, so the clamp brings it back to 8.
TEST_F(RoadPathTest, OppositeRunsTheSamplesBackwards) {
    ExpectNear(path.WorldPosition(1.0f, Lane::Opposite), SampleAt(8), "one step in is the far end");
    ExpectNear(path.WorldPosition(8.0f, Lane::Opposite), SampleAt(1), "(Count - 1) steps in is sample 1");
    ExpectNear(path.WorldPosition(0.0f, Lane::Opposite), SampleAt(8), "clamped like Passing");
    // Within the clamped range, s on Opposite stands where Passing stands at Count x step - s.
    for (float s = 1.0f; s <= 8.0f; s += 0.25f) {
        // For example s = 3.5 matches Passing at 5.5, which is (0.5, 0, 5). Quarter steps are
        // exact in a float, so the loop does reach 8.0.
        ExpectNear(path.WorldPosition(s, Lane::Opposite), path.WorldPosition(9.0f - s, Lane::Passing),
                   "s = " + std::to_string(s));
    }
}

// Segment i points from sample i to sample i + 1, and a position between samples mixes two
// neighbouring segments by its fraction. At 4.5 that is half of (0, 0, 1) and half of (1, 0, 0).
// The result is not normalised, so it is shorter than a step inside a corner.
TEST_F(RoadPathTest, LookAtBlendsOneSegmentsDirectionIntoTheNext) {
    ExpectNear(path.LookAt(2.0f, Lane::Passing), Vector3(0, 0, 1), "on a sample: that segment");
    ExpectNear(path.LookAt(5.0f, Lane::Passing), Vector3(1, 0, 0), "the segment after the corner");
    ExpectNear(path.LookAt(4.5f, Lane::Passing), Vector3(0.5f, 0, 0.5f),
               "half way: the mean of two segments");
    // Segment 7 is mixed with segment 8, which runs from sample 8 to sample 9. Without the extra
    // sample there would be nothing to mix with on the last stretch.
    ExpectNear(path.LookAt(7.99f, Lane::Passing), Vector3(1, 0, 0), "the far end reads the extra sample");
    // The whole numbers name a segment directly. With a step of 1 they equal the distance, so the
    // results match those of the float calls above.
    ExpectNear(path.LookAt(4, Lane::Passing), Vector3(0, 0, 1), "segment 4");
    ExpectNear(path.LookAt(5, Lane::Passing), Vector3(1, 0, 0), "segment 5");
}

// Segment i on this lane runs from sample 9 - i to sample 8 - i. At 3.5 it mixes segment 3, (-1,
// 0, 0), with segment 4, (0, 0, -1), which gives the corner value. Segment 0 starts at the extra
// sample.
TEST_F(RoadPathTest, OppositeLooksBackTowardsTheStart) {
    ExpectNear(path.LookAt(1.0f, Lane::Opposite), Vector3(-1, 0, 0), "oncoming along the x leg");
    ExpectNear(path.LookAt(6.0f, Lane::Opposite), Vector3(0, 0, -1), "oncoming along the z leg");
    ExpectNear(path.LookAt(3.5f, Lane::Opposite), Vector3(-0.5f, 0, -0.5f), "through the corner");
    ExpectNear(path.LookAt(0, Lane::Opposite), SampleAt(8) - SampleAt(9), "segment 0 reads the extra sample");
}

// The value 2 is neither Passing nor Opposite. The zero vector is compared exactly, and the
// service's look rotation relies on it to come out as the identity.
TEST_F(RoadPathTest, AnUnknownLaneGivesTheZeroVector) {
    const auto lane = static_cast<Lane>(2);
    EXPECT_EQ(path.WorldPosition(3.0f, lane), Platform::Math::Zero3);
    EXPECT_EQ(path.LookAt(3.0f, lane), Platform::Math::Zero3);
    EXPECT_EQ(path.LookAt(3, lane), Platform::Math::Zero3);
}

// The markers are 3, 0 and 7 units apart, yet the samples come out one unit apart over the whole
// 10 units. The repeated marker makes a segment of length zero, which has no direction and must
// not add a sample.
TEST(RoadPathBakeTest, ResamplesUnevenMarkersAndDropsRepeatedOnes) {
    Testing::TestWorld world;
    auto& path = GameObject::Create("Path").AddComponent<RoadPathController>();
    path.SetStep(1.0f);
    std::string error;
    ASSERT_TRUE(path.Bake({{0, 0, 0}, {0, 0, 3}, {0, 0, 3}, {0, 0, 10}}, error)) << error;
    ASSERT_EQ(path.Count(), 11);
    for (int i = 0; i <= 10; ++i) {
        ExpectNear(path.Points()[static_cast<std::size_t>(i)], Vector3(0, 0, static_cast<float>(i)),
                   std::to_string(i));
    }

    // A second Bake on the same component replaces the first. The step is only a wish: 10 / 3 =
    // 3.33 segments become 3, and the real step stretches to 3.33 so that the last sample still
    // falls on the end of the line.
    path.SetStep(3.0f);
    ASSERT_TRUE(path.Bake({{0, 0, 0}, {0, 0, 10}}, error)) << error;
    EXPECT_EQ(path.Count(), 4) << "10 / 3 rounds to three segments";
    EXPECT_FLOAT_EQ(path.RealStep(), 10.0f / 3.0f);
    // Lookups divide by the real step, not the wished one: sample 2 is at 6.67, while 2 x 3 = 6
    // would fall short of it.
    ExpectNear(path.WorldPosition(path.RealStep() * 2.0f, Lane::Passing), Vector3(0, 0, 20.0f / 3.0f),
               "sample 2");
}

// Each refusal returns false and puts the field or reason at fault into the error text. The same
// string is reused, so each check has to follow its own Bake call.
TEST(RoadPathBakeTest, RefusesWhatCannotMakeAPath) {
    Testing::TestWorld world;
    auto& path = GameObject::Create("Path").AddComponent<RoadPathController>();
    std::string error;
    path.SetStep(0.0f);
    EXPECT_FALSE(path.Bake({{0, 0, 0}, {0, 0, 10}}, error));
    EXPECT_NE(error.find("_step"), std::string::npos) << error;
    path.SetStep(1.0f);
    // Two equal points fold into one after repeats are dropped, which leaves no length to divide
    // into steps.
    EXPECT_FALSE(path.Bake({{0, 0, 0}, {0, 0, 0}}, error));
    EXPECT_NE(error.find("two distinct points"), std::string::npos) << error;
    // This overload takes its points from the anchors under the road object, and none has been set
    // here.
    EXPECT_FALSE(path.Bake(error)) << "no road to bake";
    EXPECT_NE(error.find("_road"), std::string::npos) << error;
    EXPECT_EQ(path.Count(), 0) << "nothing half baked";
}

// The End of the flat piece and the Start of the ramp share the point (0, 0, 4), so the joint has
// to count once. The ramp rises 3 over 4 units of z and is therefore 5 long, which makes 9 units
// and ten samples.
TEST(RoadPathBakeTest, BakesTheLineThroughTheRoadsAnchors) {
    Testing::TestWorld world;
    GameObject& road = GameObject::Create("Road");
    const struct {
        const char* piece;
        Vector3 start;
        Vector3 end;
    } pieces[] = {{"Flat", {0, 0, 0}, {0, 0, 4}}, {"Ramp", {0, 0, 4}, {0, 3, 8}}};
    for (const auto& p : pieces) {
        GameObject& piece = GameObject::Create(p.piece);
        piece.GetTransform().SetParent(&road.GetTransform());
        // An anchor is a child object of its piece, and its type tells whether the road enters or
        // leaves the piece there.
        for (const auto& [name, position, type] :
             {std::tuple{"Start", p.start, Quorvane::RoadAnchor::AnchorType::Start},
              std::tuple{"End", p.end, Quorvane::RoadAnchor::AnchorType::End}}) {
            GameObject& anchor = GameObject::Create(name);
            anchor.GetTransform().SetParent(&piece.GetTransform());
            anchor.GetTransform().SetPosition(position);
            anchor.AddComponent<Quorvane::RoadAnchor>().SetType(type);
        }
    }
    auto& path = GameObject::Create("Path").AddComponent<RoadPathController>();
    path.SetRoad(&road);
    path.SetStep(1.0f);
    std::string error;
    ASSERT_TRUE(path.Bake(error)) << error;
    EXPECT_FLOAT_EQ(path.Distance(), 9.0f) << "4 flat plus the 5 of the ramp";
    EXPECT_EQ(path.Count(), 10);
    ExpectNear(path.WorldPosition(4.0f, Lane::Passing), Vector3(0, 0, 4), "the joint");
    ExpectNear(path.WorldPosition(9.0f, Lane::Passing), Vector3(0, 3, 8), "the end of the ramp");
}

// Nothing is baked here: the stored fields alone must make the path usable. _points holds six
// entries for a _count of 5, because the extra sample is saved as well.
TEST(RoadPathFieldsTest, ABakedPathLoadsFromItsSceneFields) {
    Testing::TestWorld world;
    auto& path = GameObject::Create("Path").AddComponent<RoadPathController>();
    std::string error;
    const std::optional<Platform::Json> json = Platform::JsonParse(R"({
        "_step": 2, "_startPoint": 1, "_endpoint": 3,
        "_realStep": 2, "_distance": 8, "_count": 5,
        "_points": [[0, 0, 0], [0, 0, 2], [0, 0, 4], [0, 0, 6], [0, 0, 8], [0, 0, 10]]
    })",
                                                                   error);
    ASSERT_TRUE(json) << error;
    std::vector<std::string> errors;
    // Reading problems are collected in the vector, so it has to be checked after Fields and
    // before any value is trusted.
    Platform::JsonFieldReader reader(*json, "scenes/Level.json", "/objects/0/components/0", errors);
    path.Fields(reader);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_FLOAT_EQ(path.StartPosition(), 2.0f);
    EXPECT_FLOAT_EQ(path.FinishPosition(), 6.0f);
    // 5 / 2 = 2.5, half way between sample 2 at z = 4 and sample 3 at z = 6.
    ExpectNear(path.WorldPosition(5.0f, Lane::Passing), Vector3(0, 0, 5), "");
    ExpectNear(path.LookAt(5.0f, Lane::Passing), Vector3(0, 0, 2), "not normalised: one step long");

    auto& anchor = GameObject::Create("End").AddComponent<Quorvane::RoadAnchor>();
    const std::optional<Platform::Json> anchorJson = Platform::JsonParse(R"({"_type": "End"})", error);
    ASSERT_TRUE(anchorJson) << error;
    Platform::JsonFieldReader anchorReader(*anchorJson, "scenes/Level.json", "/objects/1/components/0",
                                           errors);
    anchor.Fields(anchorReader);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // The enum is stored in the scene by name, not by number.
    EXPECT_EQ(anchor.Type(), Quorvane::RoadAnchor::AnchorType::End);
}

// The main scene's service and a level scene's path.
class RoadPathServiceTest : public ::testing::Test {
protected:
    Testing::TestWorld world;
    Testing::LogCapture log;
    // Declared before the container it is bound into, so it is destroyed after it.
    StatService stats;
    Platform::Container container;
    Platform::Scene& main = world.GetEngine().Scenes().CreateScene("Main");
    Platform::Scene& level = world.GetEngine().Scenes().CreateScene("Level");
    RoadPathService* service = nullptr;

    // The host object stays inactive while the service is added and injected. Activating it last
    // means the service starts with its StatService already in place.
    void SetUp() override {
        GameObject& services = GameObject::Create("Services", &main);
        services.SetActive(false);
        service = &services.AddComponent<RoadPathService>();
        container.BindInstance(stats);
        container.InjectGameObject(services);
        services.SetActive(true);
    }

    // A level path along +z, steps of 2, from sample 1 to sample 9; registers on the next frame.
    RoadPathController& AddLevelPath() {
        // Twenty units at a step of 2 give ten segments and a Count of 11. The start lies at 1 x 2
        // = 2 and the finish at 9 x 2 = 18.
        auto& path = GameObject::Create("Road", &level).AddComponent<RoadPathController>();
        path.SetStep(2.0f);
        path.SetStartPoint(1);
        path.SetEndpoint(9);
        std::string error;
        EXPECT_TRUE(path.Bake({{0, 0, 0}, {0, 0, 20}}, error)) << error;
        return path;
    }
};

// Listeners to PathRegistered may read the path at once, so it must be stored first. The level
// clock starts last, when those listeners have already run.
TEST_F(RoadPathServiceTest, RegistrationStoresThePathThenAnnouncesItThenStartsTheLevelClock) {
    std::vector<std::string> order;
    const Platform::Subscription registered = service->PathRegistered.Subscribe([&] {
        order.push_back("PathRegistered");
        EXPECT_NE(service->PathController(), nullptr) << "stored before the announcement";
    });
    const Platform::Subscription started =
        stats.LevelStarted.Subscribe([&] { order.push_back("LevelStarted"); });
    RoadPathController& path = AddLevelPath();
    EXPECT_TRUE(order.empty()) << "nothing before the path's first frame";
    // The path registers in its first frame, so this step is what fires both events.
    world.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"PathRegistered", "LevelStarted"}));
    EXPECT_EQ(service->PathController(), &path);
    EXPECT_FLOAT_EQ(service->StartPosition(), 2.0f);
    // Finish minus start, 18 - 2, and not the 20 units of the whole line.
    EXPECT_FLOAT_EQ(stats.LevelLength(), 16.0f);
    EXPECT_EQ(log.Lines().size(), 0u);
}

// At 5 with a step of 2 the lookup falls at sample 2.5. Segments are 2 long, so a caller that
// needs a unit direction has to normalise the look vector or use the rotation.
TEST_F(RoadPathServiceTest, LookUpsGoThroughTheRegisteredPath) {
    AddLevelPath();
    world.Step();
    ExpectNear(service->WorldPosition(5.0f, Lane::Passing), Vector3(0, 0, 5), "position");
    // Count x step - 5 = 22 - 5 on the Passing lane.
    ExpectNear(service->WorldPosition(5.0f, Lane::Opposite), Vector3(0, 0, 17), "the oncoming lane");
    const Vector3 look = service->WorldLookVector(5.0f, Lane::Passing);
    EXPECT_FLOAT_EQ(Platform::Math::Magnitude(look), 2.0f) << "not normalised: the sample spacing";
    const Platform::Quaternion backwards = service->WorldLookRotation(5.0f, Lane::Opposite);
    ExpectNear(backwards * Platform::Math::Forward, Platform::Math::Back, "oncoming traffic faces -z");
    const Platform::Quaternion none = service->WorldLookRotation(5.0f, static_cast<Lane>(2));
    EXPECT_EQ(none, Platform::Math::Identity()) << "a look rotation along the zero vector";
}

// The later registration wins without the first path being removed. Once both objects are
// destroyed the service must report null instead of a dangling pointer, and its lookups fall back
// to the zero vector.
TEST_F(RoadPathServiceTest, ANewLevelReplacesThePathAndADeadOneLeavesNone) {
    RoadPathController& first = AddLevelPath();
    world.Step();
    RoadPathController& second = AddLevelPath();
    world.Step();
    EXPECT_EQ(service->PathController(), &second);
    Platform::DestroyImmediate(second.GetGameObject());
    Platform::DestroyImmediate(first.GetGameObject());
    EXPECT_EQ(service->PathController(), nullptr);
    EXPECT_EQ(service->WorldPosition(5.0f, Lane::Passing), Platform::Math::Zero3) << "no path, no crash";
}

// The path has no samples, so its first frame passes without registering it. CheckBaked gives the
// reason as text, and an empty text would mean that it is baked.
TEST_F(RoadPathServiceTest, AnUnbakedPathDoesNotRegister) {
    const auto& path = GameObject::Create("Road", &level).AddComponent<RoadPathController>();
    world.Step();
    EXPECT_EQ(service->PathController(), nullptr) << "the level loader refuses the level and says why";
    EXPECT_NE(path.CheckBaked(), "");
    EXPECT_EQ(service->WorldPosition(3.0f, Lane::Passing), Platform::Math::Zero3);
}

// The path is properly baked, so the missing service is the one thing left to complain about. It
// is reported as a single logged error.
TEST(RoadPathRegistrationTest, APathWithoutAServiceSaysSo) {
    Testing::TestWorld world;
    Testing::LogCapture log;
    auto& path = GameObject::Create("Road").AddComponent<RoadPathController>();
    path.SetStep(1.0f);
    path.SetEndpoint(5);
    std::string error;
    ASSERT_TRUE(path.Bake({{0, 0, 0}, {0, 0, 10}}, error)) << error;
    world.Step();
    ASSERT_EQ(log.Count(Platform::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("no RoadPathService"));
}

// Where the truck's hood lies across the road: -1 left edge, +1 right edge, in the lane's direction.
TEST_F(RoadPathServiceTest, RealRoadLaneMeasuresAcrossTheRoadInHalfWidths) {
    // The offset from the lane's centre point is measured along the road's right and divided by
    // half the width, here 4. For (2, 7, 6) only x = 2 counts, giving 0.5; height and distance
    // along the road drop out. Beyond the edge the value is not clamped, so x = 8 gives 2.
    // Opposite at 5 stands at z = 17 facing -z, which turns the sign around.
    AddLevelPath();
    world.Step();
    const float width = 8.0f;
    const struct {
        Vector3 point;
        Lane lane;
        float expected;
    } cases[] = {
        {{0, 0, 5}, Lane::Passing, 0.0f},    {{4, 0, 5}, Lane::Passing, 1.0f},
        {{-4, 0, 5}, Lane::Passing, -1.0f},  {{8, 0, 5}, Lane::Passing, 2.0f},
        {{2, 7, 6}, Lane::Passing, 0.5f},    {{0, 0, 17}, Lane::Opposite, 0.0f},
        {{4, 0, 17}, Lane::Opposite, -1.0f}, {{-2, 0, 17}, Lane::Opposite, 0.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(service->RealRoadLane(5.0f, c.lane, c.point, width), c.expected, Tolerance)
            << "point (" << c.point.x << ", " << c.point.y << ", " << c.point.z << ")";
    }
    // A width of zero gives exactly 0 and not a division by zero.
    EXPECT_EQ(service->RealRoadLane(5.0f, Lane::Passing, {4, 0, 5}, 0.0f), 0.0f) << "no road width";
}

// The point at z = 1 is 4 units to the right, one half width, and z = 9 is as far to the left. The
// last point is 7.5 units ahead, which must not count as sideways.
TEST_F(RoadPathServiceTest, RealRoadLaneTurnsWithTheRoad) {
    auto& path = GameObject::Create("Road", &level).AddComponent<RoadPathController>();
    path.SetStep(1.0f);
    path.SetStartPoint(1);
    path.SetEndpoint(7);
    std::string error;
    ASSERT_TRUE(path.Bake(CornerLine, error)) << error;
    world.Step();
    // At 6.5 the road runs along +x through (1.5, 0, 5): its right is -z.
    EXPECT_NEAR(service->RealRoadLane(6.5f, Lane::Passing, {1.5f, 0, 1}, 8.0f), 1.0f, Tolerance);
    EXPECT_NEAR(service->RealRoadLane(6.5f, Lane::Passing, {1.5f, 0, 9}, 8.0f), -1.0f, Tolerance);
    EXPECT_NEAR(service->RealRoadLane(6.5f, Lane::Passing, {9.0f, 0, 5}, 8.0f), 0.0f, Tolerance)
        << "ahead on the centre line";
}

} // namespace
