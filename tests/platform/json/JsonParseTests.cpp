/*
 * Checks JsonParse through its two outputs: an optional value, and an error string that success
 * empties and failure fills with a reason and, for faults in the text, a line and column. A table
 * pins the exact messages, a second one probes the depth and size limits at their edges, and the
 * last test runs a folder of sample files if it is present. JsonDump closes the loop by printing
 * accepted values, in the last test so that they can be parsed again and compared.
 */
#include "platform/json/Json.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string_view>

namespace Platform {
namespace {

using namespace std::string_view_literals;

TEST(JsonParse, AcceptsAValidDocumentAndClearsTheError) {
    // Starts non-empty, so the check for "" below proves that a successful parse clears old text.
    std::string error = "left over";
    const std::optional<Json> json = JsonParse(" {\"a\": [1, 2.5, \"x\", null, true]}\n", error);
    ASSERT_TRUE(json);
    EXPECT_EQ(error, "");
    EXPECT_EQ(JsonDump(*json, false), R"({"a":[1,2.5,"x",null,true]})");
}

struct ParseErrorCase {
    // A view rather than a C string, because one case holds a NUL in the middle and its length
    // must survive.
    std::string_view text;
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failing case would show up as raw bytes.
void PrintTo(const ParseErrorCase& c, std::ostream* out) {
    *out << testing::PrintToString(std::string(c.text));
}

class JsonParseErrors : public testing::TestWithParam<ParseErrorCase> {};

TEST_P(JsonParseErrors, SaysWhatAndWhere) {
    const ParseErrorCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(JsonParse(c.text, error).has_value());
    EXPECT_EQ(error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JsonParseErrors,
    testing::Values(
        ParseErrorCase{
            "",
            "parse error at line 1, column 1: syntax error while parsing value - unexpected end of input; "
            "expected '[', '{', or a literal"},
        ParseErrorCase{R"({"a": x})",
                       "parse error at line 1, column 7: syntax error while parsing value - invalid "
                       "literal; last read: '\"a\": x'"},
        ParseErrorCase{"{\n  \"a\": 1,\n  \"b\": tru\n}",
                       "parse error at line 3, column 11: syntax error while "
                       "parsing value - invalid literal; last read: '\"b\": tru<U+000A>'"},
        ParseErrorCase{"[1, 2,]",
                       "parse error at line 1, column 7: syntax error while parsing value - unexpected "
                       "']'; expected '[', '{', or a literal"},
        ParseErrorCase{"{} {}",
                       "parse error at line 1, column 4: syntax error while parsing value - unexpected '{'; "
                       "expected end of input"},
        ParseErrorCase{"// note\n{}",
                       "parse error at line 1, column 1: syntax error while parsing value - invalid "
                       "literal; last read: '/'"},
        ParseErrorCase{"[\n 1,\n 1e39]", "number overflow parsing '1e39' at line 3, column 2"},
        ParseErrorCase{"{\"a\":1}\n\0garbage"sv, "parse error at line 2, column 1: unexpected NUL byte"}));

// Gives depth nested arrays with inner placed in the innermost one, so an inner "{}" adds one more
// level.
std::string Nested(std::size_t depth, std::string_view inner = "") {
    return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

TEST(JsonParse, BoundsNestingAndSizeBeforeBuildingAnything) {
    struct Case {
        const char* name;
        std::string text;
        const char* error; // null: parses
    };
    const std::string deepest = Nested(JsonMaxDepth);
    const Case cases[] = {
        {"as deep as allowed", deepest, nullptr},
        {"objects count too", "{\"a\":" + Nested(JsonMaxDepth - 1) + "}", nullptr},
        {"brackets in strings do not count", Nested(JsonMaxDepth, "\"[[[{{\\\"[\""), nullptr},
        {"one level deeper", Nested(JsonMaxDepth + 1),
         "parse error at line 1, column 513: arrays and objects nest deeper than 512 levels"},
        {"ten million deep, unclosed", std::string(10'000'000, '['),
         "parse error at line 1, column 513: arrays and objects nest deeper than 512 levels"},
        {"an object in too deep", "[\n" + Nested(JsonMaxDepth - 1, "{}"),
         "parse error at line 2, column 512: arrays and objects nest deeper than 512 levels"},
        {"one byte too long", "\"" + std::string(JsonMaxBytes - 1, 'x') + "\"",
         "the text is 67108865 bytes, more than the 64 MiB a document may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<Json> json = JsonParse(c.text, error);
        EXPECT_EQ(json.has_value(), c.error == nullptr) << error;
        EXPECT_EQ(error, c.error != nullptr ? c.error : "");
    }
}

// The JSONTestSuite: y_ files must parse, n_ files must be rejected, i_ files may go either way;
// none may crash, and whatever is accepted prints and re-parses to the same value.
TEST(JsonParse, ConformanceSuite) {
    const std::filesystem::path folder =
        std::filesystem::path(QUORVANE_SHARED_TESTDATA_DIR) / "JSONTestSuite/test_parsing";
    // A checkout without the suite skips this test rather than failing it.
    if (!std::filesystem::is_directory(folder)) {
        GTEST_SKIP() << "no conformance suite at " << folder;
    }
    // Valid JSON whose numbers do not fit single precision (123e45 and beyond): rejected by design.
    const std::set<std::string> validButTooBig{"y_number.json", "y_number_real_exponent.json",
                                               "y_number_real_fraction_exponent.json"};
    // Invalid JSON that is accepted anyway: none (a NUL after the value is caught before nlohmann).
    const std::set<std::string> invalidButAccepted{};

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Binary mode keeps the bytes as they are on disk, with no newline translation.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string error;
        const std::optional<Json> json = JsonParse(text, error);
        ++files;
        if (name.starts_with("y_")) {
            // A listed name flips the expectation: a y_ file in the set must be rejected. Files
            // starting with i_ match neither branch but still go through the round trip below.
            EXPECT_EQ(json.has_value(), !validButTooBig.contains(name)) << name << ": " << error;
        } else if (name.starts_with("n_")) {
            EXPECT_EQ(json.has_value(), invalidButAccepted.contains(name)) << name;
        }
        if (json) {
            std::string again;
            const std::optional<Json> reparsed = JsonParse(JsonDump(*json, true), again);
            // Stops the test here on failure, because the next line dereferences the value.
            ASSERT_TRUE(reparsed) << name << ": " << again;
            EXPECT_EQ(*reparsed, *json) << name;
        } else {
            EXPECT_FALSE(error.empty()) << name;
        }
    }
    // Keeps an empty or half-copied folder from passing without having tested much.
    EXPECT_GT(files, 300);
}

} // namespace
} // namespace Platform
