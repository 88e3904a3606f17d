/*
 * Checks the truck settings without a world or files: JSON text is parsed, passed field by field
 * into a Settings object, and read back through its accessors. On top of that it pins down two
 * pure calculations, the force chosen for a speed band and gear, and the band chosen for a speed.
 * Each test starts from a fresh Settings object, so a field the text leaves out shows its default.
 */
#include "platform/assets/JsonFieldReader.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Quorvane::TruckView;
using Quorvane::Services::TruckService;
using Settings = TruckService::Settings;
using GearsData = Settings::MovementSettings::GearsData;
using GearsMode = Settings::GearsMode;
using SpeedStatus = Settings::SpeedStatus;

// Reads like code reads a snippet: the field names and types count here, not the designer rules
// (an empty truck template is refused where settings.json loads).
::testing::AssertionResult Read(const std::string& text, Settings& settings) {
    std::string error;
    const std::optional<Platform::Json> json = Platform::JsonParse(text, error);
    if (!json) {
        return ::testing::AssertionFailure() << error;
    }
    // Field errors are collected while reading goes on, and only the first is reported. Settings
    // may therefore be partly filled when this fails, and fields missing from the text keep the
    // value they had before the call.
    std::vector<std::string> errors;
    Platform::JsonFieldReader reader(*json, "settings.json", "", errors);
    settings.Fields(reader);
    if (!errors.empty()) {
        return ::testing::AssertionFailure() << errors.front();
    }
    return ::testing::AssertionSuccess();
}

// Distinct powers, so that every cell shows which one it took.
constexpr const char* DistinctGears = R"({"_movement": {"_gears": {
    "_brakePower": 1, "_deccelPower": 2, "_gears0Power": 3, "_gears1Power": 4, "_gears2Power": 5}}})";

TEST(GearsDataTest, PowerTableGivesEveryBandAndGear) {
    // The settings must outlive the gears reference taken from them below, here and in the next
    // test.
    Settings settings;
    ASSERT_TRUE(Read(DistinctGears, settings));
    const GearsData& gears = settings.Movement().Gears();

    struct Row {
        SpeedStatus current;
        float brake, neutral, gears1, gears2;
    };
    // Columns follow Row: brake, neutral, gears1, gears2. The number tells which power was used
    // and the sign its direction. At Speed1, for example, Gears1 gives -2, the deceleration power
    // negated, because the truck is already faster than that gear wants, while Gears2 still pushes
    // with its own 5. At Zero, brake and neutral both give no force, but either driving gear
    // starts off with 3, the _gears0Power value.
    const std::vector<Row> table{
        {SpeedStatus::Reverse, -1, 3, 3, 3},  {SpeedStatus::Zero, 0, 0, 3, 3},
        {SpeedStatus::Slow, -1, 0, 4, 4},     {SpeedStatus::Speed1, -1, 0, -2, 5},
        {SpeedStatus::Speed2, -1, 0, -2, -2},
    };
    for (const Row& row : table) {
        // Adds the band's name to a failure, since the expectations below look alike for each row.
        SCOPED_TRACE(std::string(Platform::EnumName(row.current)));
        EXPECT_EQ(gears.Power(row.current, GearsMode::Brake), row.brake);
        EXPECT_EQ(gears.Power(row.current, GearsMode::Neutral), row.neutral);
        EXPECT_EQ(gears.Power(row.current, GearsMode::Gears1), row.gears1);
        EXPECT_EQ(gears.Power(row.current, GearsMode::Gears2), row.gears2);
    }
}

TEST(GearsDataTest, UnknownBandsAndGearsGiveNoForce) {
    Settings settings;
    ASSERT_TRUE(Read(DistinctGears, settings));
    const GearsData& gears = settings.Movement().Gears();
    for (const GearsMode target :
         {GearsMode::Brake, GearsMode::Neutral, GearsMode::Gears1, GearsMode::Gears2}) {
        // The casts make band values that match none of the rows in the table above, one beyond
        // each end.
        EXPECT_EQ(gears.Power(static_cast<SpeedStatus>(4), target), 0.0f);
        EXPECT_EQ(gears.Power(static_cast<SpeedStatus>(-2), target), 0.0f);
    }
    // Slow is a telling band here: Brake, Gears1 and Gears2 all give a force in it, so treating
    // the unknown gear as one of them would not yield 0.
    EXPECT_EQ(gears.Power(SpeedStatus::Slow, static_cast<GearsMode>(3)), 0.0f);
}

TEST(SpeedStatusTest, BandsStartAtTheirLowerBound) {
    struct Case {
        float speed;
        SpeedStatus expected;
    };
    // Each bound belongs to the band above it: with limits of 10 and 20, 9.999 is Slow but 10 is
    // Speed1. Zero is a narrow band around standstill, from -0.001 inclusive up to 0.001
    // exclusive, so a tiny backward drift does not count as Reverse.
    const std::vector<Case> cases{
        {-5.0f, SpeedStatus::Reverse}, {-0.0011f, SpeedStatus::Reverse}, {-0.001f, SpeedStatus::Zero},
        {0.0f, SpeedStatus::Zero},     {0.000999f, SpeedStatus::Zero},   {0.001f, SpeedStatus::Slow},
        {9.999f, SpeedStatus::Slow},   {10.0f, SpeedStatus::Speed1},     {19.999f, SpeedStatus::Speed1},
        {20.0f, SpeedStatus::Speed2},  {500.0f, SpeedStatus::Speed2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruckView::ClassifySpeed(c.speed, 10.0f, 20.0f), c.expected) << "speed " << c.speed;
    }
}

TEST(TruckSettingsTest, DefaultsHoldWhereTheDesignerGivesNothing) {
    Settings settings;
    // An empty object sets no field, so the values below are the ones Settings is constructed
    // with.
    ASSERT_TRUE(Read("{}", settings));
    EXPECT_EQ(settings.Template(), nullptr);
    EXPECT_EQ(settings.BaitDistance(), 5.0f);
    EXPECT_EQ(settings.Movement().MaxSteeringAngle(), 20.0f);
    EXPECT_EQ(settings.CollisionDeath().DeathImpulse(), 5000.0f);
    EXPECT_EQ(settings.CollisionDeath().ActivateDelay(), 0.3f);
    EXPECT_EQ(settings.CollisionDeath().DeathDelay(), 2.0f);
    EXPECT_EQ(settings.OtherDeaths().TriggerExplosionDelay(), 1.0f);
    EXPECT_EQ(settings.OtherDeaths().ExplosionHeight(), -20.0f);
    EXPECT_EQ(settings.Drift().MinAngle(), 5.0f);
    EXPECT_EQ(settings.Drift().MinSpeed(), 40.0f);
    EXPECT_EQ(settings.Drift().Stress(), 0.1f);
    EXPECT_EQ(settings.Drift().HapticFreq(), 0.1f);
    // In the power table this cell is the deceleration power negated, so -1 means that power
    // defaults to 1.
    EXPECT_EQ(settings.Movement().Gears().Power(SpeedStatus::Speed2, GearsMode::Gears2), -1.0f);
}

TEST(TruckSettingsTest, ReadsEveryRecordUnderItsFieldNames) {
    Settings settings;
    // Where the defaults test above checks a field, the value here differs from its default, so a
    // name that is not recognised would leave the default in place and fail. Names are matched as
    // spelled, including the capital in _ExplosionRadius.
    ASSERT_TRUE(Read(R"({
        "_baitDistance": 7, "_spawnOffset": [1, 2, 3], "_truckWidth": 2.5,
        "_movement": {"_maxSteeringAngle": 30, "_speed1": 12, "_speed2": 24},
        "_collisionDeath": {"_deathImpulse": 900, "_defaultExplosionForce": 4, "_ExplosionRadius": 6,
                            "_activateDelay": 0.5, "_deathDelay": 1.5,
                            "_tagExplForces": [{"_tag": "Instakill", "_explosionForce": 8}, {"_explosionForce": 9}]},
        "_otherDeaths": {"_triggerExplosionDelay": 2, "_explosionHeight": -30},
        "_drift": {"_minAngle": 6, "_minSpeed": 35, "_stress": 0.2, "_hapticFreq": 0.25}
    })",
                     settings));
    EXPECT_EQ(settings.BaitDistance(), 7.0f);
    EXPECT_EQ(settings.SpawnOffset(), Platform::Vector3(1, 2, 3));
    EXPECT_EQ(settings.TruckWidth(), 2.5f);
    EXPECT_EQ(settings.Movement().MaxSteeringAngle(), 30.0f);
    EXPECT_EQ(settings.Movement().Speed1(), 12.0f);
    EXPECT_EQ(settings.Movement().Speed2(), 24.0f);
    const auto& death = settings.CollisionDeath();
    EXPECT_EQ(death.DeathImpulse(), 900.0f);
    EXPECT_EQ(death.DefaultExplosionForce(), 4.0f);
    EXPECT_EQ(death.ExplosionRadius(), 6.0f);
    EXPECT_EQ(death.ActivateDelay(), 0.5f);
    EXPECT_EQ(death.DeathDelay(), 1.5f);
    // Stops the test on a wrong size, because the lines below index both entries.
    ASSERT_EQ(death.TagExplForces().size(), 2u);
    EXPECT_EQ(death.TagExplForces()[0].ExplosionForce(), 8.0f);
    EXPECT_EQ(death.TagExplForces()[1].Tag(), "Instakill") << "an entry without a tag keeps the default";
    EXPECT_EQ(death.TagExplForces()[1].ExplosionForce(), 9.0f);
    EXPECT_EQ(settings.OtherDeaths().TriggerExplosionDelay(), 2.0f);
    EXPECT_EQ(settings.OtherDeaths().ExplosionHeight(), -30.0f);
    EXPECT_EQ(settings.Drift().MinAngle(), 6.0f);
    EXPECT_EQ(settings.Drift().MinSpeed(), 35.0f);
    EXPECT_EQ(settings.Drift().Stress(), 0.2f);
    EXPECT_EQ(settings.Drift().HapticFreq(), 0.25f);
}

TEST(TruckSettingsTest, AWrongTypeIsReportedWithItsPath) {
    Settings settings;
    const ::testing::AssertionResult result = Read(R"({"_movement": {"_speed2": "fast"}})", settings);
    ASSERT_FALSE(result);
    // The path leads through the nested records to the field, so a designer can find the bad
    // entry.
    EXPECT_NE(std::string(result.message()).find("/_movement/_speed2"), std::string::npos)
        << result.message();
    // The rejected text leaves the field at 0 instead of a half-converted value.
    EXPECT_EQ(settings.Movement().Speed2(), 0.0f);
}

// Apply accepts this local type, so BaitDistance() is all it may ask of a preset. Using another
// member there would stop this test from compiling.
struct Preset {
    float BaitDistance() const { return 9.0f; }
};

TEST(TruckSettingsTest, AMovementPresetChangesOnlyTheBaitDistance) {
    Settings settings;
    ASSERT_TRUE(
        Read(R"({"_baitDistance": 4, "_movement": {"_maxSteeringAngle": 25, "_speed2": 22}})", settings));
    settings.Apply(Preset{});
    EXPECT_EQ(settings.BaitDistance(), 9.0f);
    // 25 and 22 come from the text and not from the defaults of 20 and 0, so resetting the
    // movement record would be noticed as well as overwriting it.
    EXPECT_EQ(settings.Movement().MaxSteeringAngle(), 25.0f);
    EXPECT_EQ(settings.Movement().Speed2(), 22.0f);
}

} // namespace
