/*
 * Tests how physics settings are read from JSON and what the resulting layer masks mean. Load
 * fetches a file through the asset database and Parse takes text with a name to use in messages.
 * Both return an empty result and fill the error string on failure, while lesser problems go to
 * the log as warnings. The cases run from the shipped file through a table of rejected texts to
 * the collision rules themselves.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/assets/AssetDatabase.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Platform::PhysicsSettings;

TEST(PhysicsSettings, ShippedFileNamesTheGameLayersAndWhichOfThemCollide) {
    std::string error;
    Platform::AssetDatabase assets(QUORVANE_ASSETS_DIR);
    // Has to exist before Load runs, or it would miss the warnings it is there to count.
    Testing::LogCapture log;
    const auto settings = PhysicsSettings::Load(assets, "physics.json", error);
    EXPECT_EQ(log.Lines().size(), 0u) << "the shipped file loads without a warning";
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->NameToLayer("Default"), 0);
    for (const char* name :
         {"Ground", "Truck", "Car", "Zombie", "Ragdoll", "Obstacle", "Pickup", "Trigger"}) {
        // An unknown name gives -1 and Default is 0, so at least 1 means the layer exists and has
        // an index of its own.
        EXPECT_GE(settings->NameToLayer(name), 1) << name;
    }
    // Dereferences settings, so it is used only after the assertion above has passed.
    const auto layer = [&](const char* name) { return settings->NameToLayer(name); };
    EXPECT_TRUE(settings->LayersCollide(layer("Truck"), layer("Ground")));
    EXPECT_TRUE(settings->LayersCollide(layer("Zombie"), layer("Truck")));
    EXPECT_TRUE(settings->LayersCollide(layer("Ragdoll"), layer("Ground")));
    EXPECT_FALSE(
        settings->LayersCollide(layer("Ragdoll"), layer("Truck"))); // bodies never unsettle the truck
    EXPECT_FALSE(settings->LayersCollide(layer("Zombie"), layer("Zombie"))); // a horde must not test itself
    EXPECT_FALSE(settings->LayersCollide(layer("Zombie"), layer("Ground")));
    EXPECT_FALSE(settings->LayersCollide(layer("Pickup"), layer("Ground")));
    EXPECT_FLOAT_EQ(settings->Gravity().y, -9.81f);
}

struct BadFile {
    const char* text;
    const char* message; // the whole message after "test.json: "
};

class PhysicsSettingsErrors : public testing::TestWithParam<BadFile> {};

TEST_P(PhysicsSettingsErrors, NameTheFileThePathAndTheProblem) {
    std::string error;
    EXPECT_FALSE(PhysicsSettings::Parse(GetParam().text, "test.json", error));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind("test.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The path before each problem walks down the document, with array elements counted from 0:
// /collisions/Ground/1 is the second name in Ground's list. Indices end at 31 because a mask holds
// one bit per layer in 32 bits. Duplicate indices are refused, as two names would share a bit, and
// gravity that does not point down is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsSettingsErrors,
    testing::Values(
        BadFile{R"({"layers": {"Default": 0},)", "parse error at line 1"},
        BadFile{R"([1, 2])", "expected an object, got array of 2"},
        BadFile{R"({"collisions": {}})", "/layers: expected the layer names with their indices 0..31, e.g. "
                                         "{\"Default\": 0}, got nothing (the file does not set it)"},
        BadFile{R"({"layers": {"Default": 0}, "gravity": [0, -9.81]})",
                "/gravity: expected [x, y, z], got array of 2"},
        BadFile{R"({"layers": {"Default": 0}, "gravity": [0, "down", 0]})",
                "/gravity/1: expected a number, got string"},
        BadFile{
            R"({"layers": {"Default": 0}, "gravity": [0, 9.81, 0]})",
            "/gravity: expected gravity pointing down (a negative y), e.g. [0, -9.81, 0], got [0, 9.81, 0]"},
        BadFile{R"({"layers": {"Ground": 40}})",
                "/layers/Ground: expected a layer index from 0 to 31, got 40"},
        BadFile{R"({"layers": {"Ground": "1"}})", "/layers/Ground: expected an integer, got string"},
        BadFile{R"({"layers": {"Ground": 1, "Road": 1}})",
                "/layers/Road: layer index 1 is already named \"Ground\""},
        BadFile{R"({"layers": {"Ground": 1}, "collisions": {"Road": []}})",
                "/collisions/Road: unknown layer \"Road\""},
        BadFile{R"({"layers": {"Ground": 1}, "collisions": {"Ground": ["Ground", "Road"]}})",
                "/collisions/Ground/1: unknown layer \"Road\""},
        BadFile{R"({"layers": {"Ground": 1}, "collisions": {"Ground": [1]}})",
                "/collisions/Ground/0: expected a string, got integer"},
        BadFile{R"({"layers": {"Ground": 1}, "collisions": {"Ground": "Truck"}})",
                "/collisions/Ground: expected an array, got string"}));

TEST(PhysicsSettings, AMissingFileIsAnErrorThatNamesIt) {
    std::string error;
    // Opening a folder that does not exist is not itself an error here. The failure comes from
    // Load, and its message names both the file and the folder.
    Platform::AssetDatabase assets("/nonexistent");
    EXPECT_FALSE(PhysicsSettings::Load(assets, "physics.json", error));
    EXPECT_EQ(error, "physics.json: no such file in the assets folder '/nonexistent'");
}

TEST(PhysicsSettings, AnUnknownMemberIsAWarningWithItsPathAndTheRestLoads) {
    Testing::LogCapture log;
    std::string error;
    const auto settings =
        PhysicsSettings::Parse(R"({"layers": {"Default": 0}, "gravty": [0, -1, 0]})", "physics.json", error);
    ASSERT_TRUE(settings) << error;
    EXPECT_TRUE(log.Contains("physics.json: /gravty: unknown member, ignored (did you mean 'gravity'?)"));
    EXPECT_FLOAT_EQ(settings->Gravity().y, -9.81f);
}

TEST(PhysicsSettings, PairsCollideBothWaysAndUnpairedLayersWithNothing) {
    std::string error;
    // A lists B but B does not list A, and the pair must still collide both ways. A layer meets
    // itself only if it is listed under its own name, as B is and A is not.
    const auto settings = PhysicsSettings::Parse(
        R"({"layers": {"Default": 0, "A": 3, "B": 7, "Lonely": 9}, "collisions": {"A": ["B"], "B": ["B"]}})",
        "t", error);
    ASSERT_TRUE(settings) << error;
    EXPECT_TRUE(settings->LayersCollide(3, 7));
    EXPECT_TRUE(settings->LayersCollide(7, 3));
    EXPECT_TRUE(settings->LayersCollide(7, 7));
    EXPECT_FALSE(settings->LayersCollide(3, 3));
    EXPECT_EQ(settings->CollisionMask(9), 0u);
    // Bits 3 and 7, that is 8 + 128 = 136: A through its own list and B through itself.
    EXPECT_EQ(settings->CollisionMask(7), (1u << 3) | (1u << 7));
    // Bits 3 and 9 give 8 + 512 = 520. The unknown name adds no bit and does not spoil the rest.
    EXPECT_EQ(settings->GetMask({"A", "Lonely", "Unknown"}), (1u << 3) | (1u << 9));
    EXPECT_EQ(settings->NameToLayer("Unknown"), -1);

    // The opposite of a parsed file, where a pair that is not listed does not collide.
    PhysicsSettings code; // every layer collides until told otherwise
    EXPECT_TRUE(code.LayersCollide(4, 30));
    // Set as (30, 4) but read as (4, 30), so both layers' masks must change together.
    code.SetLayersCollide(30, 4, false);
    EXPECT_FALSE(code.LayersCollide(4, 30));
    EXPECT_TRUE(code.LayersCollide(4, 4));
    // -1 is what NameToLayer gives for an unknown name, so such a result collides with nothing.
    EXPECT_FALSE(code.LayersCollide(-1, 4));
}

} // namespace
