/*
 * Checks how JSON is read into records, first by round trips and then by tables that pair a
 * document with the message and the record it must give. Problems are collected, not thrown: Get
 * returns false and leaves its field alone, and Finish later reports the messages, joined and each
 * with the path of its member. One bad member therefore does not keep its neighbours from being
 * read. JsonDeserialize runs the whole sequence, from parsing the text to the final message.
 */
#include "JsonTestRecords.h"
#include "platform/json/JsonObjectReader.h"

#include <functional>
#include <gtest/gtest.h>

namespace Platform {
namespace {

using JsonTest::CompleteType;
using JsonTest::Profile;

TEST(JsonObjectReader, UserContextRoundTrip) {
    const JsonTest::UserContext written{.CurrentLevel = 12, .HapticEnabled = false};
    JsonTest::UserContext read;
    std::string error;
    ASSERT_TRUE(JsonDeserialize(JsonSerialize(written, true), read, error)) << error;
    EXPECT_EQ(read, written);
}

TEST(JsonObjectReader, EveryValueKindRoundTrip) {
    Profile written;
    written.CurrentLevel = -4;
    // The top of the range of Lives; the next value, 256, is refused in the integer table.
    written.Lives = 255;
    // Too large for 32 bits, so a narrower step on the way would change it.
    written.Coins = 1234567890123;
    written.HapticEnabled = false;
    written.Speed = 1.0f / 3.0f;
    written.Distance = 0.1;
    written.Name = "Zo\xC3\xAB \"quoted\"\n";
    written.Complete = CompleteType::Skipped;
    // A new Profile starts with the scores 1 and 2, so reading an empty array has to replace the
    // list and not just add to it.
    written.Scores = {};
    written.Levels = {{"Dunes", CompleteType::Perfect}, {"", CompleteType::Normal}};
    written.Sound = {.Volume = 0.0f, .Muted = true};
    Profile read;
    std::string error;
    ASSERT_TRUE(JsonDeserialize(JsonSerialize(written, false), read, error)) << error;
    // Distance is a double field but the document is single precision.
    EXPECT_EQ(read.Distance, static_cast<double>(0.1f));
    // Evens out the one expected difference, so that the comparison of whole records still covers
    // every other field.
    read.Distance = written.Distance;
    EXPECT_EQ(read, written);
}

TEST(JsonObjectReader, EnumEveryMemberByNameRoundTrip) {
    // Runs over the enumeration's own table, so a member added there is covered without a change
    // here.
    for (const EnumEntry& entry : EnumInfo<CompleteType>::entries) {
        const auto value = static_cast<CompleteType>(entry.value);
        const std::string text = JsonObjectWriter().Add("complete_type", value).Dump(false);
        EXPECT_EQ(text, R"({"complete_type":")" + std::string(entry.name) + "\"}");
        // Starts from a value other than the expected one; otherwise a Get that assigned nothing
        // would go unnoticed.
        CompleteType read = value == CompleteType::Normal ? CompleteType::Perfect : CompleteType::Normal;
        std::string error;
        const std::optional<Json> json = JsonParse(text, error);
        ASSERT_TRUE(json) << error;
        JsonObjectReader reader(*json);
        EXPECT_TRUE(reader.Get("complete_type", read));
        EXPECT_EQ(read, value) << entry.name;
        EXPECT_TRUE(reader.Finish(error)) << error;
    }
}

TEST(JsonObjectReader, MissingMembersKeepDefaultsAndUnknownMembersAreIgnored) {
    Profile read;
    std::string error;
    ASSERT_TRUE(JsonDeserialize(
        R"({"Unknown":{"deep":[1,2]},"Lives":9,"Sound":{"Muted":true,"Extra":"x"},"zzz":null})", read, error))
        << error;
    // Built from the defaults plus the two members that were given, so Sound.Volume must keep its
    // default although Sound itself is present.
    Profile expected;
    expected.Lives = 9;
    expected.Sound.Muted = true;
    EXPECT_EQ(read, expected);
}

TEST(JsonObjectReader, GetReportsWhetherTheFieldWasAssigned) {
    const Json json = Json::object({{"present", 5}, {"wrong", "text"}});
    JsonObjectReader reader(json);
    int present = 0;
    int missing = 1;
    int wrong = 2;
    EXPECT_TRUE(reader.Get("present", present));
    EXPECT_FALSE(reader.Get("missing", missing));
    std::string error;
    // A wrong type is noticed when Get asks for the member, not when the reader is built, so
    // Finish still succeeds here although "wrong" holds a string.
    EXPECT_TRUE(reader.Finish(error)) << "a missing member is not an error";
    EXPECT_FALSE(reader.Get("wrong", wrong));
    EXPECT_EQ(present, 5);
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(wrong, 2);
    // Has tells only whether the member is there, even when its type does not fit.
    EXPECT_TRUE(reader.Has("wrong"));
    EXPECT_FALSE(reader.Has("missing"));
    EXPECT_FALSE(reader.Finish(error));
    EXPECT_EQ(error, "wrong: expected integer, got string");
}

// One member per case: the message it gives, and how the record looks afterwards (a bad member
// leaves its field as it was).
struct ReadCase {
    const char* json;
    // Empty when the document must be accepted; this also sets the return value the test expects.
    const char* error;
    // Applies the expected changes to a default Profile. Left out, the record must come through
    // untouched.
    std::function<void(Profile&)> expect = [](Profile&) {};
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.json;
}

class JsonObjectReaderCases : public testing::TestWithParam<ReadCase> {};

TEST_P(JsonObjectReaderCases, MessageAndResult) {
    const ReadCase& c = GetParam();
    Profile read;
    std::string error;
    EXPECT_EQ(JsonDeserialize(c.json, read, error), std::string(c.error).empty());
    EXPECT_EQ(error, c.error) << c.json;
    Profile expected;
    c.expect(expected);
    // Comparing the whole record also catches a bad member that disturbs some other field.
    EXPECT_EQ(read, expected) << c.json;
}

// A number with a fraction or exponent is accepted if its value is whole, so 3.0 and -2e9 pass and
// 3.5 does not. The smallest int is written as -2147483647 - 1 because 2147483648 does not fit in
// an int. In single precision 9.223372e18 rounds to 2^63, one more than the largest 64-bit value,
// so it is refused, while its negative is exactly the smallest one and is accepted.
INSTANTIATE_TEST_SUITE_P(
    Integers, JsonObjectReaderCases,
    testing::Values(
        ReadCase{R"({"CurrentLevel":"3"})", "CurrentLevel: expected integer, got string"},
        ReadCase{R"({"CurrentLevel":null})", "CurrentLevel: expected integer, got null"},
        ReadCase{R"({"CurrentLevel":3.5})", "CurrentLevel: expected integer, got 3.5"},
        ReadCase{R"({"CurrentLevel":3.0})", "", [](Profile& p) { p.CurrentLevel = 3; }},
        ReadCase{R"({"CurrentLevel":-2e9})", "", [](Profile& p) { p.CurrentLevel = -2000000000; }},
        ReadCase{R"({"CurrentLevel":-2147483648})", "", [](Profile& p) { p.CurrentLevel = -2147483647 - 1; }},
        ReadCase{R"({"CurrentLevel":2147483648})",
                 "CurrentLevel: 2147483648 is out of range (-2147483648 to 2147483647)"},
        ReadCase{R"({"CurrentLevel":3e9})",
                 "CurrentLevel: 3e+09 is out of range (-2147483648 to 2147483647)"},
        ReadCase{R"({"Lives":-1})", "Lives: -1 is out of range (0 to 255)"},
        ReadCase{R"({"Lives":256})", "Lives: 256 is out of range (0 to 255)"},
        ReadCase{R"({"Lives":255})", "", [](Profile& p) { p.Lives = 255; }},
        ReadCase{R"({"Coins":18446744073709551615})",
                 "Coins: 18446744073709551615 is out of range (-9223372036854775808 to "
                 "9223372036854775807)"},
        ReadCase{R"({"Coins":9.223372e18})",
                 "Coins: 9.223372e+18 is out of range (-9223372036854775808 to 9223372036854775807)"},
        ReadCase{R"({"Coins":-9.223372e18})", "",
                 [](Profile& p) { p.Coins = std::numeric_limits<std::int64_t>::min(); }}));

// Kinds are not converted into each other: neither 1 nor "true" counts as a boolean. The exception
// is an integer read into a float field, as with 2 for Speed. An empty string is a real value and
// replaces the default name.
INSTANTIATE_TEST_SUITE_P(
    Scalars, JsonObjectReaderCases,
    testing::Values(ReadCase{R"({"HapticEnabled":1})", "HapticEnabled: expected boolean, got integer"},
                    ReadCase{R"({"HapticEnabled":"true"})", "HapticEnabled: expected boolean, got string"},
                    ReadCase{R"({"HapticEnabled":false})", "", [](Profile& p) { p.HapticEnabled = false; }},
                    ReadCase{R"({"Speed":"fast"})", "Speed: expected number, got string"},
                    ReadCase{R"({"Speed":null})", "Speed: expected number, got null"},
                    ReadCase{R"({"Speed":2})", "", [](Profile& p) { p.Speed = 2.0f; }},
                    ReadCase{R"({"Distance":[]})", "Distance: expected number, got array"},
                    ReadCase{R"({"Name":5})", "Name: expected string, got integer"},
                    ReadCase{R"({"Name":""})", "", [](Profile& p) { p.Name.clear(); }}));

// Accepts a name, matched with its case, or a number that belongs to a member. The numbers have
// gaps: 5 is Skipped, while 3 belongs to nothing. A fraction is reported as a failed integer, but
// a boolean gets the message that offers both forms.
INSTANTIATE_TEST_SUITE_P(
    Enums, JsonObjectReaderCases,
    testing::Values(
        ReadCase{R"({"Complete":"Perfect"})", "", [](Profile& p) { p.Complete = CompleteType::Perfect; }},
        ReadCase{R"({"Complete":5})", "", [](Profile& p) { p.Complete = CompleteType::Skipped; }},
        ReadCase{R"({"Complete":"perfect"})",
                 R"(Complete: unknown name "perfect" (expected one of: Normal, Perfect, Skipped))"},
        ReadCase{R"({"Complete":3})", "Complete: 3 is not a value of this enumeration"},
        ReadCase{R"({"Complete":1.5})", "Complete: expected integer, got 1.5"},
        ReadCase{R"({"Complete":true})", "Complete: expected name or integer, got boolean"}));

// An array is taken as a whole or not at all: 4 is valid in [4,"x",6.5], yet Scores keeps its old
// content, and both bad elements are reported by index. A nested record is filled member by
// member, so Sound.Muted is set although Sound.Volume failed.
INSTANTIATE_TEST_SUITE_P(
    Containers, JsonObjectReaderCases,
    testing::Values(
        ReadCase{R"({"Scores":[4,5,6]})", "",
                 [](Profile& p) {
                     p.Scores = {4, 5, 6};
                 }},
        ReadCase{R"({"Scores":[]})", "", [](Profile& p) { p.Scores.clear(); }},
        ReadCase{R"({"Scores":[4,"x",6.5]})",
                 "Scores[1]: expected integer, got string; Scores[2]: expected integer, got 6.5"},
        ReadCase{R"({"Scores":{}})", "Scores: expected array, got object"},
        ReadCase{R"({"Sound":{"Volume":"loud","Muted":true}})", "Sound.Volume: expected number, got string",
                 [](Profile& p) { p.Sound.Muted = true; }},
        ReadCase{R"({"Sound":[]})", "Sound: expected object, got array"},
        ReadCase{R"({"Levels":[{"Name":"A"},{"Name":"B","Complete":"Gold"}]})",
                 R"(Levels[1].Complete: unknown name "Gold" (expected one of: Normal, Perfect, Skipped))"}));

// A problem with the root has no path in front of its message. Several problems are joined by "; "
// in the order met, and Lives between two bad members is still read. Text that does not parse
// leaves the record untouched; the last document has 18 characters, so column 19 is the place just
// after its end.
INSTANTIATE_TEST_SUITE_P(
    Documents, JsonObjectReaderCases,
    testing::Values(
        ReadCase{"[1,2]", "expected object, got array"}, ReadCase{R"("text")", "expected object, got string"},
        ReadCase{R"({"CurrentLevel":"a","Lives":2,"Name":false})",
                 "CurrentLevel: expected integer, got string; Name: expected string, got boolean",
                 [](Profile& p) { p.Lives = 2; }},
        ReadCase{R"({"CurrentLevel":1,)",
                 "parse error at line 1, column 19: syntax error while parsing object key - unexpected "
                 "end of input; expected string literal"}));

TEST(JsonObjectReader, NestedReaderPrefixesItsPath) {
    const Json json = Json::object({{"Volume", true}});
    // The second argument is the path of the object being read. Get adds a dot and the member
    // name, which gives "Settings.Audio.Volume" in the message below.
    JsonObjectReader reader(json, "Settings.Audio");
    float volume = 0.25f;
    EXPECT_FALSE(reader.Get("Volume", volume));
    EXPECT_EQ(volume, 0.25f);
    std::string error;
    EXPECT_FALSE(reader.Finish(error));
    EXPECT_EQ(error, "Settings.Audio.Volume: expected number, got boolean");
}

} // namespace
} // namespace Platform
