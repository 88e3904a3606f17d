/*
 * Checks the JSON text that JsonObjectWriter builds from single Add calls and JsonSerialize builds
 * from whole records. Members come out in the order they were added or declared, and enum values
 * by name. Add returns the writer, so calls can be chained and end in Dump for the text or Take
 * for the document itself. The static assertions settle at compile time which types count as
 * records.
 */
#include "JsonTestRecords.h"
#include "platform/json/JsonObjectWriter.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string_view>

namespace Platform {
namespace {

using JsonTest::CompleteType;

// A component's Fields takes the engine's own visitor: it must not pass for a plain JSON record.
struct OtherVisitor {};
struct Component {
    void Fields(OtherVisitor&) {}
};
static_assert(JsonWritableRecord<JsonTest::UserContext>);
// Component does have a member called Fields, so the concept must test whether it accepts the JSON
// visitor and not just whether it exists.
static_assert(!JsonWritableRecord<Component>);
static_assert(!JsonWritableRecord<int>);

TEST(JsonObjectWriter, RecordIndentedInDeclarationOrder) {
    const JsonTest::UserContext context{.CurrentLevel = 3, .HapticEnabled = true};
    EXPECT_EQ(JsonSerialize(context, true), "{\n  \"CurrentLevel\": 3,\n  \"HapticEnabled\": true\n}");
    EXPECT_EQ(JsonSerialize(context, false), R"({"CurrentLevel":3,"HapticEnabled":true})");
}

TEST(JsonObjectWriter, PayloadKeepsMemberOrderAndWritesEnumByName) {
    const std::string payload =
        JsonObjectWriter().Add("time", 42.5f).Add("complete_type", CompleteType::Normal).Dump(false);
    EXPECT_EQ(payload, R"({"time":42.5,"complete_type":"Normal"})");
}

TEST(JsonObjectWriter, EveryValueKind) {
    JsonTest::Profile profile;
    // The other values below are the defaults of Profile, so changing a default changes the
    // expected text too.
    profile.Levels = {{"Dunes", CompleteType::Perfect}, {"Docks", CompleteType::Skipped}};
    EXPECT_EQ(JsonSerialize(profile, false),
              R"({"CurrentLevel":7,"Lives":3,"Coins":10,"HapticEnabled":true,"Speed":1.5,"Distance":2.0,)"
              R"("Name":"player","Complete":"Normal","Scores":[1,2],)"
              R"("Levels":[{"Name":"Dunes","Complete":"Perfect"},{"Name":"Docks","Complete":"Skipped"}],)"
              R"("Sound":{"Volume":0.5,"Muted":false}})");
}

TEST(JsonObjectWriter, ScalarsAtTheirLimits) {
    const std::string_view view = "view";
    // The largest unsigned value fits neither a signed 64-bit integer nor a double exactly, so it
    // must stay unsigned to the end. A literal must not decay to a pointer and turn into a
    // boolean, and vector<bool> yields proxy objects instead of bool references.
    const std::string text = JsonObjectWriter()
                                 .Add("min", std::numeric_limits<std::int64_t>::min())
                                 .Add("max", std::numeric_limits<std::uint64_t>::max())
                                 .Add("literal", "text")
                                 .Add("view", view)
                                 .Add("flags", std::vector<bool>{true, false})
                                 .Add("raw", Json::array({1, "x"}))
                                 .Add("empty", std::vector<int>{})
                                 .Dump(false);
    EXPECT_EQ(text,
              R"({"min":-9223372036854775808,"max":18446744073709551615,"literal":"text","view":"view",)"
              R"("flags":[true,false],"raw":[1,"x"],"empty":[]})");
}

TEST(JsonObjectWriter, EnumValueWithoutANameKeepsItsNumber) {
    // No member has the value 3, so the number is written; the reader refuses that same number.
    EXPECT_EQ(JsonObjectWriter().Add("complete_type", static_cast<CompleteType>(3)).Dump(false),
              R"({"complete_type":3})");
}

TEST(JsonObjectWriter, RepeatedNameReplacesValueInPlace) {
    JsonObjectWriter writer;
    writer.Add("a", 1).Add("b", 2).Add("a", 3);
    EXPECT_EQ(writer.Dump(false), R"({"a":3,"b":2})");
}

TEST(JsonObjectWriter, TakeLeavesAnEmptyObject) {
    JsonObjectWriter writer;
    EXPECT_EQ(writer.Dump(true), "{}");
    writer.Add("a", 1);
    EXPECT_EQ(JsonDump(writer.Take(), false), R"({"a":1})");
    // The taken document leaves an empty object behind, not null.
    EXPECT_EQ(writer.Dump(false), "{}");
}

} // namespace
} // namespace Platform
