/*
 * Tests how rules attached to fields judge loaded JSON, how unknown members are reported and how a
 * map is read and written back. Vehicle and Body name their fields once, in Fields, which serves
 * the reader and the writer alike. Read takes the usual path: parse, visit the fields, Finish,
 * then run the checks gathered on the way. Broken rules end up as texts in a list, unknown members
 * as warnings in the log.
 */
#include "platform/assets/JsonFieldReader.h"
#include "platform/assets/JsonFieldWriter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {
using namespace Platform;

// A record as designers fill them: rules stand next to the fields they judge.
struct Body {
    float mass = 0.0f; // no usable default: a file that leaves it out is refused
    void Fields(FieldVisitor& v) { v("_mass", mass, Positive{}); }
};

// A rule of the game's own; on a list it judges every element.
struct NoSpaces : FieldRule {
    bool Accepts(const std::string& text) const { return text.find(' ') == std::string::npos; }
    std::string Expected() const { return "a name without spaces"; }
};

// Covers the kinds of field the cases need: plain numbers, a list, a nested record and a map. The
// defaults here pass their own rules, so only the mass in Body has to come from the file.
struct Vehicle {
    float speed = 1.0f;
    float width = 8.0f;
    std::vector<std::string> names{"Level1"};
    Ref<GameObject> target;
    Body body;
    std::map<std::string, int> layers;
    void Fields(FieldVisitor& v) {
        v("_speed", speed, Positive{});
        v("_width", width, InRange{0.1f, 100.0f});
        // Required judges the list as a whole and NoSpaces its elements: an empty list breaks the
        // first, and "b c" at index 1 breaks the second with the path /_names/1.
        v("_names", names, Required{"at least one name"}, NoSpaces{});
        v("_target", target);
        v("_body", body);
        v("_layers", layers);
    }
};

// The checks are collected during the visit and run after Finish, into the same list as the
// reader's own errors. The vehicle is filled in place, so a test can look at its fields
// afterwards.
std::vector<std::string> Read(std::string_view text, Vehicle& vehicle) {
    std::string error;
    const std::optional<Json> json = JsonParse(text, error);
    EXPECT_TRUE(json) << error;
    std::vector<std::string> errors;
    std::vector<JsonFieldReader::PendingCheck> checks;
    JsonFieldReader reader(*json, "test.json", "", errors);
    reader.SetChecks(&checks);
    vehicle.Fields(reader);
    reader.Finish();
    JsonFieldReader::RunChecks("test.json", checks, errors);
    return errors;
}

struct RuleCase {
    const char* text;
    const char* expected; // the one error; empty for none
};

class FieldRulesTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(FieldRulesTest, ABrokenRuleIsOneErrorWithThePlaceAndWhatIsExpected) {
    Vehicle vehicle;
    const std::vector<std::string> errors = Read(GetParam().text, vehicle);
    if (GetParam().expected[0] == '\0') {
        // The message is built only if the check fails, so front() is not called on an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
        // An ASSERT, because front() on the next line needs at least one element.
        ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
        EXPECT_EQ(errors.front(), GetParam().expected);
    }
}

// Cases about other fields set _mass to 2, since its default of 0 breaks Positive and would add a
// second error to the one expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldRulesTest,
    ::testing::Values(
        RuleCase{R"({"_body": {"_mass": 2}})", ""},
        RuleCase{R"({"_body": {"_mass": 2}, "_speed": 0})",
                 "test.json: /_speed: expected a number greater than 0, got 0"},
        RuleCase{R"({"_body": {"_mass": 2}, "_speed": -3.5})",
                 "test.json: /_speed: expected a number greater than 0, got -3.5"},
        RuleCase{R"({"_body": {"_mass": 2}, "_width": 1e30})",
                 "test.json: /_width: expected a number from 0.1 to 100, got 1e+30"},
        RuleCase{R"({"_body": {"_mass": 2}, "_names": []})",
                 "test.json: /_names: expected at least one name, got an empty list"},
        RuleCase{R"({"_body": {"_mass": 2}, "_names": ["a", "b c"]})",
                 "test.json: /_names/1: expected a name without spaces, got 'b c'"},
        RuleCase{R"({"_body": {"_mass": -1}})",
                 "test.json: /_body/_mass: expected a number greater than 0, got -1"},
        // Left out, the record is still judged, and the message says the file does not set it.
        RuleCase{
            R"({})",
            "test.json: /_body/_mass: expected a number greater than 0, got 0 (the file does not set it)"},
        // A value of the wrong type is reported once, not again by the rule its default breaks.
        RuleCase{R"({"_body": {"_mass": "heavy"}})",
                 "test.json: /_body/_mass: expected a number, got string"}));

TEST(FieldRulesReaderTest, UnknownMembersWarnWithTheirPathAndTheClosestField) {
    Testing::LogCapture log;
    Vehicle vehicle;
    std::string error;
    const std::optional<Json> json =
        JsonParse(R"({"_sped": 4, "type": "Vehicle", "_body": {"_mas": 1, "_mass": 1}, "zzz": 0})", error);
    std::vector<std::string> errors;
    // The "/c" given here is put in front of every reported path, as in /c/_body/_mas.
    JsonFieldReader reader(*json, "test.json", "/c", errors);
    // Without this, type would be a fourth unknown member; the three left are _sped, _mas and zzz.
    reader.Allow({"type"});
    vehicle.Fields(reader);
    reader.Finish();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Contains("test.json: /c/_sped: unknown member, ignored (did you mean '_speed'?)"));
    EXPECT_TRUE(log.Contains("test.json: /c/_body/_mas: unknown member, ignored (did you mean '_mass'?)"));
    EXPECT_TRUE(log.Contains("test.json: /c/zzz: unknown member, ignored (no field has this name)"));
    EXPECT_FLOAT_EQ(vehicle.speed, 1.0f) << "a misspelt member leaves the field alone";
}

TEST(FieldRulesReaderTest, AMapTakesTheFilesKeysInOrderAndWritesBackTheSame) {
    Vehicle vehicle;
    // The entry put in beforehand must be gone after reading: the file's members replace the map
    // and are not merged into it.
    vehicle.layers = {{"Old", 7}};
    const std::vector<std::string> errors =
        Read(R"({"_body": {"_mass": 1}, "_layers": {"Ground": 1, "Default": 0}})", vehicle);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(vehicle.layers, (std::map<std::string, int>{{"Default", 0}, {"Ground", 1}}));
    Json written;
    JsonFieldWriter writer(written);
    vehicle.Fields(writer);
    // The file has Ground first, but std::map sorts its keys, so Default is written first.
    EXPECT_EQ(JsonDump(written["_layers"], false), R"({"Default":0,"Ground":1})");
}

} // namespace
