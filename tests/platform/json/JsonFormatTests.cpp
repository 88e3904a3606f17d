/*
 * Pins down the exact text JsonDump writes and what JsonParse makes of such text. Floats are
 * written with just enough digits to read back as the same single precision value, so those checks
 * compare bit patterns. The others compare whole strings, which means that a change in spacing,
 * number format or member order shows up here.
 */
#include "platform/json/Json.h"
#include "platform/json/JsonObjectWriter.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace Platform {
namespace {

// Returns NaN when the text is not a number, so the caller's comparison fails as well and the
// empty optional is never read. EXPECT is used because ASSERT cannot be used in a function that
// returns a value.
float ParseFloat(const std::string& text) {
    std::string error;
    const std::optional<Json> json = JsonParse(text, error);
    EXPECT_TRUE(json.has_value()) << text << ": " << error;
    return json && json->is_number() ? json->get<float>() : std::nanf("");
}

struct FloatCase {
    float value;
    const char* text;
};

// GoogleTest finds this overload and prints the case as its text instead of raw bytes.
void PrintTo(const FloatCase& c, std::ostream* out) {
    *out << c.text;
}

class JsonFloatFormat : public testing::TestWithParam<FloatCase> {};

TEST_P(JsonFloatFormat, PrintsShortestSinglePrecisionAndReadsBackExactly) {
    const FloatCase& c = GetParam();
    EXPECT_EQ(JsonDump(Json(c.value), false), c.text);
    // Compared as bits because 0.0f == -0.0f is true, which would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ParseFloat(c.text)), std::bit_cast<std::uint32_t>(c.value))
        << c.text;
}

// Whole values keep a ".0" so that they still read as floats. Plain notation reaches 999999.9 and
// the exponent form starts at 1e6. One third needs eight digits, while the smallest denormal,
// about 1.4e-45, needs only one, because no other float lies nearer to 1e-45.
INSTANTIATE_TEST_SUITE_P(Table, JsonFloatFormat,
                         testing::Values(FloatCase{42.5f, "42.5"}, FloatCase{0.0f, "0.0"},
                                         FloatCase{-0.0f, "-0.0"}, FloatCase{1.0f, "1.0"},
                                         FloatCase{-3.0f, "-3.0"}, FloatCase{0.1f, "0.1"},
                                         FloatCase{1.0f / 3.0f, "0.33333334"},
                                         FloatCase{123456.7f, "123456.7"}, FloatCase{999999.9f, "999999.9"},
                                         FloatCase{1e6f, "1e+06"}, FloatCase{16777216.0f, "1.6777216e+07"},
                                         FloatCase{1e-7f, "1e-07"},
                                         FloatCase{std::numeric_limits<float>::max(), "3.4028235e+38"},
                                         FloatCase{std::numeric_limits<float>::min(), "1.1754944e-38"},
                                         FloatCase{std::numeric_limits<float>::denorm_min(), "1e-45"}));

// Every float (sampled across all exponents and both signs) survives a write and a read bit for bit.
TEST(JsonFloatFormat, FloatsAcrossTheWholeRangeRoundTrip) {
    int checked = 0;
    // The counter has 64 bits because a 32-bit one could never reach the limit of 2^32. The step
    // is 458759, which gives about 9360 samples, and being odd it varies the low bits as well as
    // the exponent.
    for (std::uint64_t bits = 1; bits < (std::uint64_t{1} << 32); bits += 65537 * 7) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = JsonDump(Json(value), false);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(ParseFloat(text)), static_cast<std::uint32_t>(bits)) << text;
        ++checked;
    }
    // About one sample in 128 is infinite or NaN and is skipped, which leaves roughly 9290. The
    // bound catches a loop that skips nearly everything.
    EXPECT_GT(checked, 8000);
}

TEST(JsonFloatFormat, NonFiniteNumbersAreWrittenAsNull) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(JsonObjectWriter().Add("a", nan).Add("b", inf).Add("c", -inf).Dump(false),
              R"({"a":null,"b":null,"c":null})");
    // Even a NaN stored straight into a document prints as valid JSON.
    EXPECT_EQ(JsonDump(Json::array({nan, inf}), false), "[null,null]");
}

TEST(JsonDump, IndentedAndCompactLayouts) {
    Json json = Json::object();
    json["name"] = "truck";
    json["wheels"] = Json::array({1, 2.5f, true, nullptr});
    json["empty"] = Json::object();
    json["none"] = Json::array();
    json["nested"] = Json::object({{"x", 0.0f}});
    // Each level is indented by two spaces, and empty containers stay on one line. The integer 1
    // prints without a decimal point, while the float 0.0f keeps one.
    EXPECT_EQ(JsonDump(json, true), "{\n"
                                    "  \"name\": \"truck\",\n"
                                    "  \"wheels\": [\n"
                                    "    1,\n"
                                    "    2.5,\n"
                                    "    true,\n"
                                    "    null\n"
                                    "  ],\n"
                                    "  \"empty\": {},\n"
                                    "  \"none\": [],\n"
                                    "  \"nested\": {\n"
                                    "    \"x\": 0.0\n"
                                    "  }\n"
                                    "}");
    EXPECT_EQ(JsonDump(json, false),
              R"({"name":"truck","wheels":[1,2.5,true,null],"empty":{},"none":[],"nested":{"x":0.0}})");
}

TEST(JsonDump, KeepsUtf8AndReplacesInvalidBytes) {
    EXPECT_EQ(JsonDump(Json("caf\xC3\xA9"), false), "\"caf\xC3\xA9\"");
    // The byte FF cannot occur in UTF-8, so it becomes EF BF BD, the replacement character. The
    // literal is split because a "b" directly after \xFF would be read as another hex digit.
    EXPECT_EQ(JsonDump(Json("a\xFF"
                            "b"),
                       false),
              "\"a\xEF\xBF\xBD"
              "b\"");
}

TEST(JsonMemberOrder, ParsedDocumentKeepsItsOrder) {
    // The names are out of alphabetical order at every level, so storage that sorts its keys would
    // fail.
    const std::string text = R"({"zeta":1,"alpha":{"y":2,"b":3},"mid":[{"k":1,"a":2}]})";
    std::string error;
    const std::optional<Json> json = JsonParse(text, error);
    ASSERT_TRUE(json) << error;
    EXPECT_EQ(JsonDump(*json, false), text);
}

TEST(JsonMemberOrder, DuplicateMemberKeepsFirstPlaceAndLastValue) {
    std::string error;
    const std::optional<Json> json = JsonParse(R"({"b":1,"a":2,"b":3})", error);
    ASSERT_TRUE(json) << error;
    // The second "b" overwrites the value 1 with 3 but does not move behind "a".
    EXPECT_EQ(JsonDump(*json, false), R"({"b":3,"a":2})");
}

} // namespace
} // namespace Platform
