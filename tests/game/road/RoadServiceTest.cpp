/*
 * Checks how a level's road is divided into straight and bent sections, and how the truck's
 * progress is turned into a bend value. The fixture loads the settings, binds the services in a
 * container and resolves the road service before any level starts. Starting a level sets the
 * current level index and then has the statistics announce the path, which makes the service lay
 * out its sections. After that the truck position held in the statistics selects the section and
 * the point within it. Layouts come from a shared random generator, so several tests compare its
 * state and its number of draws.
 */
#include "road/RoadService.h"

#include "core/LevelsService.h"
#include "core/PauseService.h"
#include "core/StatService.h"
#include "core/UserDataService.h"
#include "game/core/DataFolder.h"
#include "game/road/PathBuilder.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/JsonFieldReader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/di/Container.h"
#include "platform/json/JsonObjectReader.h"
#include "road/RoadPathService.h"
#include "support/TestWorld.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using Platform::GameObject;
using namespace Quorvane::Services;
using Section = RoadService::Section;

// Lengths are in road units: on the fixture's 100-unit road a bend takes 0.1 to 0.3 of the
// progress. _bendLength is a share of the section instead: 0.5 holds full strength over the middle
// half and leaves a quarter at each end for easing.
constexpr const char* DesignerSettings = R"({
    "_roadWidth": 8, "_bendSpeed": 1, "_bendLength": 0.5, "_bendFunc": "Cubic",
    "_minBendValue": 0.5, "_maxBendValue": 2,
    "_minBendLength": 10, "_maxBendLength": 30,
    "_minStraightLength": 5, "_maxStraightLength": 20
})";

// Equal states mean that the same numbers will follow, so this shows both that nothing was drawn
// and that a replay ended in the same place.
bool SameState(const Platform::Random::State& a, const Platform::Random::State& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// The statistics, user data and settings are declared before the container that refers to them, so
// they are destroyed after it. The road service reads this very settings object, which lets a test
// change the settings after SetUp.
class RoadServiceTest : public ::testing::Test {
protected:
    Testing::DataFolder folder;
    Testing::TestWorld world;
    Testing::LogCapture log;
    UserDataService userData;
    StatService stats;
    RoadService::Settings settings;
    Platform::Container container;
    Quorvane::Services::TruckService::Settings truckSettings;
    LevelsService* levels = nullptr;
    Quorvane::RoadPathController* path = nullptr;
    RoadService* road = nullptr;

    // The host object is inactive until its components are bound and the levels service is
    // injected. The road service is resolved here, ahead of any StartLevel, so that it is there
    // when the level is announced.
    void SetUp() override {
        LoadSettings(DesignerSettings);
        GameObject& services = GameObject::Create("Services");
        services.SetActive(false);
        levels = &services.AddComponent<LevelsService>();
        levels->SetLevels({"Level1", "Level2"});
        container.BindInstance(services.AddComponent<PauseService>());
        container.BindInstance(services.AddComponent<RoadPathService>());
        container.BindInstance(userData);
        container.BindInstance(stats);
        container.BindInstance(settings);
        container.BindInstance(*levels);
        container.BindSingle<RoadService>();
        // The loader spawns the truck; these levels have none to spawn.
        container.BindInstance(truckSettings);
        container.BindTemplateFactory<Quorvane::TruckView>(
            [](const GameObject& original, Platform::Transform* parent) -> GameObject& {
                return Platform::Instantiate(original, parent, false);
            });
        container.BindSingle<Quorvane::Services::TruckService>();
        container.Inject(*levels);
        services.SetActive(true);
        road = &container.Resolve<RoadService>();
        // A road of 100 units: the path position is the progress in percent.
        GameObject& level = GameObject::Create("Level");
        level.SetActive(false); // never registers by itself
        // 120 steps of 1, used from sample 10 to sample 110, leave spare road before the start and
        // after the finish.
        path = &Testing::AddStraightPath(level, 120, 1.0f, 10, 110);
    }

    // The settings are reset first, so a member missing from the text gets its default and not the
    // value from an earlier load. The object is assigned in place because the road service keeps
    // referring to it. A failed ASSERT leaves this helper but not the calling test.
    void LoadSettings(const char* text) {
        std::string error;
        const std::optional<Platform::Json> json = Platform::JsonParse(text, error);
        ASSERT_TRUE(json) << error;
        settings = RoadService::Settings();
        Platform::JsonObjectReader reader(*json);
        ASSERT_TRUE(reader.ReadFields(settings, error)) << error;
    }

    // What the level start does: the path registers and the statistics announce the level.
    void StartLevel(int index) {
        // The index must be set before the announcement, because the layout is seeded from it at
        // that moment.
        userData.SetCurrentLevel(index);
        stats.LevelStart(*path);
    }

    // Progress 0 is the start at z = 10 and progress 1 the finish at z = 110, so 0.3 puts the
    // truck at z = 40.
    void SetProgress(float progress) { stats.SetTruckZPosition(10.0f + progress * 100.0f); }
};

TEST_F(RoadServiceTest, SettingsReadEveryDesignerField) {
    EXPECT_EQ(settings.RoadWidth(), 8.0f);
    EXPECT_EQ(settings.BendSpeed(), 1.0f);
    EXPECT_EQ(settings.BendLength(), 0.5f);
    EXPECT_EQ(settings.BendFunc(), Quorvane::TweenScaleFunc::Cubic);
    EXPECT_EQ(settings.MinBendValue(), 0.5f);
    EXPECT_EQ(settings.MaxBendValue(), 2.0f);
    EXPECT_EQ(settings.MinBendLength(), 10.0f);
    EXPECT_EQ(settings.MaxBendLength(), 30.0f);
    EXPECT_EQ(settings.MinStraightLength(), 5.0f);
    EXPECT_EQ(settings.MaxStraightLength(), 20.0f);
    EXPECT_EQ(&road->GetSettings(), &settings);

    // The settings asset reads the same declaration through the scene-field reader.
    std::string error;
    const std::optional<Platform::Json> json =
        Platform::JsonParse(R"({"_roadWidth": 12, "_bendFunc": "Octic"})", error);
    ASSERT_TRUE(json) << error;
    std::vector<std::string> errors;
    Platform::JsonFieldReader reader(*json, "settings.json", "/_roadSettings", errors);
    // Unlike LoadSettings this reads into the existing object without a reset, which is why
    // _maxBendValue is still 2 afterwards.
    settings.Fields(reader);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(settings.RoadWidth(), 12.0f);
    EXPECT_EQ(settings.BendFunc(), Quorvane::TweenScaleFunc::Octic);
    EXPECT_EQ(settings.MaxBendValue(), 2.0f) << "absent members keep their values";
}

TEST_F(RoadServiceTest, NothingBendsBeforeTheFirstLevel) {
    EXPECT_TRUE(road->Sections().empty());
    EXPECT_EQ(road->BendH(), 0.0f);
}

// Level indices 0 to 2 get one section over the whole road with a Side of 0. The generator is
// neither seeded nor drawn from, so its state has to be unchanged.
TEST_F(RoadServiceTest, TheFirstThreeLevelsAreStraightAndLeaveTheGeneratorAlone) {
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        const Platform::Random::State before = Platform::Random::GetState();
        StartLevel(index);
        ASSERT_EQ(road->Sections().size(), 1u);
        EXPECT_TRUE(road->Sections()[0] == (Section{0.0f, 1.0f, 0.0f}));
        EXPECT_TRUE(SameState(Platform::Random::GetState(), before));
        for (float progress : {0.0f, 0.3f, 0.999f, 1.0f}) {
            SetProgress(progress);
            EXPECT_EQ(road->BendH(), 0.0f);
        }
    }
}

// The extra draws and the other level in between move the generator on. The layout still repeats
// because each start of a generated level seeds it anew.
TEST_F(RoadServiceTest, ALevelGetsTheSameSectionsEveryTimeItStarts) {
    StartLevel(3);
    const std::vector<Section> first = road->Sections();
    ASSERT_GT(first.size(), 2u);
    for (int i = 0; i < 57; ++i) {
        Platform::Random::NextUInt();
    }
    StartLevel(5);
    const std::vector<Section> other = road->Sections();
    StartLevel(3);
    EXPECT_EQ(road->Sections(), first) << "whatever was drawn in between";
    EXPECT_NE(other, first) << "another level number, another layout";
}

// Counting starts again when the level seeds the generator. Index 3 has four bends and two
// sections without one, so 4 x 3 + 2 x 2 = 16 draws are expected.
TEST_F(RoadServiceTest, TheGeneratorIsSeededWithTheShownLevelNumberAndDrawsTwoOrThreeTimesPerSection) {
    StartLevel(3);
    const std::uint64_t draws = Platform::Random::DrawCount();
    const Platform::Random::State after = Platform::Random::GetState();
    std::uint64_t expected = 0;
    for (const Section& section : road->Sections()) {
        expected += section.Side != 0.0f ? 3 : 2; // side and length, and a strength for a bend
    }
    EXPECT_EQ(draws, expected);

    // Replays the same number of draws from seed 4, the index plus one. Ending in the same state
    // proves both the seed and the count.
    Platform::Random::InitState(4);
    for (std::uint64_t i = 0; i < draws; ++i) {
        Platform::Random::NextUInt();
    }
    EXPECT_TRUE(SameState(Platform::Random::GetState(), after)) << "seed 4 for level index 3";
}

TEST_F(RoadServiceTest, TheSessionSeedShiftsEveryLayoutAndZeroKeepsTheShippedOnes) {
    StartLevel(3);
    const std::vector<Section> shipped = road->Sections();
    // The session seed is read when a level starts, so it has to be set before StartLevel.
    Platform::Random::SetSessionSeed(7);
    StartLevel(3);
    const std::vector<Section> seeded = road->Sections();
    const std::uint64_t draws = Platform::Random::DrawCount();
    const Platform::Random::State after = Platform::Random::GetState();
    StartLevel(3);
    EXPECT_EQ(road->Sections(), seeded) << "the same seed, the same layout";
    // The generator is shared by the whole program, so the seed goes back to zero before the
    // replay below and before other tests run.
    Platform::Random::SetSessionSeed(0);
    EXPECT_NE(seeded, shipped);

    Platform::Random::InitState(7 + 4);
    for (std::uint64_t i = 0; i < draws; ++i) {
        Platform::Random::NextUInt();
    }
    EXPECT_TRUE(SameState(Platform::Random::GetState(), after)) << "seed 7 plus the shown level number 4";
}

// Pins the layout itself: a change of the generator or of the draw order moves every level's bends,
// so it has to be deliberate.
TEST_F(RoadServiceTest, LevelIndexThreeKeepsItsLayout) {
    // Each section starts where the one before it ends, and the sign of Side gives the direction
    // of the bend. The sizes are compared first, so the loop cannot index past the shorter list.
    StartLevel(3);
    const std::vector<Section> expected{
        {0.0f, 0.269766629f, -1.5780865f},         {0.269766629f, 0.48210305f, 0.961991429f},
        {0.48210305f, 0.654927671f, 0.570459127f}, {0.654927671f, 0.749062061f, 0.0f},
        {0.749062061f, 0.965084314f, 1.4908222f},  {0.965084314f, 1.0f, 0.0f},
    };
    const std::vector<Section>& sections = road->Sections();
    ASSERT_EQ(sections.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(sections[i].StartProgress, expected[i].StartProgress) << "section " << i;
        EXPECT_FLOAT_EQ(sections[i].EndProgress, expected[i].EndProgress) << "section " << i;
        EXPECT_FLOAT_EQ(sections[i].Side, expected[i].Side) << "section " << i;
    }
}

// Runs over many level numbers because a single layout could meet the bounds by chance.
TEST_F(RoadServiceTest, SectionsCoverTheRoadContiguouslyWithinTheDesignersBounds) {
    for (int index = 3; index < 40; ++index) {
        SCOPED_TRACE(index);
        StartLevel(index);
        const std::vector<Section>& sections = road->Sections();
        ASSERT_FALSE(sections.empty());
        EXPECT_EQ(sections.front().StartProgress, 0.0f);
        EXPECT_NEAR(sections.back().EndProgress, 1.0f, 1e-5f);
        for (std::size_t i = 0; i < sections.size(); ++i) {
            const Section& s = sections[i];
            // Turns a share of progress into units of the 100-unit road, so it can be compared
            // with the designer's lengths.
            const float length = s.ProgressLength() * 100.0f;
            if (i > 0) {
                EXPECT_NEAR(s.StartProgress, sections[i - 1].EndProgress, 1e-5f) << "section " << i;
            }
            if (s.Side != 0.0f) {
                EXPECT_GE(std::fabs(s.Side), 0.5f);
                EXPECT_LE(std::fabs(s.Side), 2.0f);
                EXPECT_GE(length, 10.0f - 1e-3f);
                EXPECT_LE(length, 30.0f + 1e-3f);
            } else {
                // There is no lower bound here, since the last section is cut at the finish: for
                // index 3 it is about 3.5 units, below the minimum of 5.
                EXPECT_LE(length, 30.0f + 1e-3f) << "a straight, or a bend cut short to the end";
            }
        }
    }
}

// A bend of 150 units or more can never fit into 100, so each one drawn turns into a straight over
// the rest of the road. Side and length are drawn before the fit is known and the strength only
// after it, hence two draws per section.
TEST_F(RoadServiceTest, ABendThatDoesNotFitBecomesAStraightToTheEnd) {
    LoadSettings(R"({"_bendLength": 0.5, "_minBendValue": 1, "_maxBendValue": 1,
                     "_minBendLength": 150, "_maxBendLength": 200,
                     "_minStraightLength": 30, "_maxStraightLength": 30})");
    StartLevel(7);
    const std::vector<Section>& sections = road->Sections();
    ASSERT_FALSE(sections.empty());
    for (const Section& s : sections) {
        EXPECT_EQ(s.Side, 0.0f);
    }
    EXPECT_NEAR(sections.back().EndProgress, 1.0f, 1e-5f);
    EXPECT_EQ(Platform::Random::DrawCount(), 2 * sections.size()) << "no strength is drawn for it";
}

// With a held share of 0.5 each ramp covers 0.25 of the section. At t = 0.0625 the ramp is a
// quarter done, and the cubic curve gives 4 x 0.25^3 = 0.0625 of the strength, where a line would
// give 0.25. At 0.125 it is half done and gives 0.5.
TEST_F(RoadServiceTest, ABendEasesInHoldsItsStrengthAndEasesOut) {
    StartLevel(3);
    int bends = 0;
    for (const Section& s : road->Sections()) {
        if (s.Side == 0.0f) {
            continue;
        }
        ++bends;
        const auto at = [&](float t) {
            SetProgress(s.StartProgress + t * s.ProgressLength());
            return road->BendH();
        };
        EXPECT_NEAR(at(0.0f), 0.0f, 1e-3f);
        EXPECT_NEAR(at(0.0625f), 0.0625f * s.Side, 1e-3f)
            << "a quarter up the ramp: the cubic curve, not a line";
        EXPECT_NEAR(at(0.125f), 0.5f * s.Side, 1e-3f);
        EXPECT_NEAR(at(0.3f), s.Side, 1e-5f);
        EXPECT_NEAR(at(0.5f), s.Side, 1e-5f);
        EXPECT_NEAR(at(0.7f), s.Side, 1e-5f);
        EXPECT_NEAR(at(0.875f), 0.5f * s.Side, 1e-3f);
    }
    // Without this the test would pass on a layout that has no bends at all.
    EXPECT_GT(bends, 0);
}

// Whether the last section is a straight or a bend that has eased out, the value must be back near
// 0 at progress 1.
TEST_F(RoadServiceTest, TheBendIsGoneAtTheFinish) {
    for (int index = 3; index < 40; ++index) {
        StartLevel(index);
        SetProgress(1.0f);
        EXPECT_NEAR(road->BendH(), 0.0f, 1e-3f) << "level index " << index;
    }
}

// Half gives the linear ramp before the easing curve is applied: 0.125 / 0.25 = 0.5 on the way up,
// and (1 - 0.875) / 0.25 = 0.5 on the way down.
TEST_F(RoadServiceTest, HalfIsATrapezoidOfTheHeldShare) {
    const struct {
        float value;
        float half;
    } cases[] = {{0.0f, 0.0f},  {0.125f, 0.5f}, {0.25f, 1.0f}, {0.5f, 1.0f},
                 {0.75f, 1.0f}, {0.875f, 0.5f}, {1.0f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(road->Half(c.value), c.half) << c.value;
    }
    // A held share of 1 leaves ramps of zero width. The result must then be 1 even at the ends,
    // with no division by that width.
    LoadSettings(R"({"_bendLength": 1})");
    for (float value : {0.0f, 0.001f, 0.5f, 1.0f}) {
        EXPECT_EQ(road->Half(value), 1.0f) << "no ramps: full strength from the section's start, " << value;
    }
}

// An empty object leaves all settings at their defaults, which cannot make a layout. The service
// logs one error and keeps the section list empty, and BendH then returns 0.
TEST_F(RoadServiceTest, UnusableSettingsLeaveTheRoadStraightWithoutHanging) {
    LoadSettings("{}");
    StartLevel(3);
    EXPECT_TRUE(road->Sections().empty());
    EXPECT_EQ(road->BendH(), 0.0f);
    ASSERT_EQ(log.Count(Platform::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("RoadService.Settings"));
}

// With the endpoint on the start point the road has no length to express sections as shares of.
// Index 4 is past the levels that are straight anyway, so the empty list comes from the road
// itself, and it is not logged as an error.
TEST_F(RoadServiceTest, AnEmptyRoadHasNoSections) {
    path->SetEndpoint(path->StartPoint());
    StartLevel(4);
    EXPECT_TRUE(road->Sections().empty());
    EXPECT_EQ(road->BendH(), 0.0f);
    EXPECT_EQ(log.Lines().size(), 0u);
}

} // namespace
