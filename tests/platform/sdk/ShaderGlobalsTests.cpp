/*
 * Checks ShaderGlobals, a process-wide table of float values reached by name or by a numeric id.
 * The tests cover that both ways reach the same value, that unknown names and bad ids do no harm,
 * and that ids and names stay valid as the table grows or is reset. As entries persist between
 * tests, counts are compared with one taken earlier in the same test.
 */
#include "AllocationCounter.h"
#include "platform/render/ShaderGlobals.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace Platform {
namespace {

// The globals are process-wide: each test uses names of its own.

TEST(ShaderGlobals, ReadsWhatWasWrittenByNameOrId) {
    ShaderGlobals::SetGlobalFloat("_Bend", -0.3f);
    ShaderGlobals::SetGlobalFloat("_BendH", -0.15f);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_Bend"), -0.3f);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_BendH"), -0.15f);

    // Asking again for a known name gives the same id, so callers may look it up once and keep it.
    const ShaderGlobals::Id id = ShaderGlobals::PropertyToId("_BendH");
    EXPECT_EQ(ShaderGlobals::PropertyToId("_BendH"), id);
    EXPECT_NE(ShaderGlobals::PropertyToId("_Bend"), id);
    EXPECT_EQ(ShaderGlobals::NameOf(id), "_BendH");
    // Written by id and read back by name; the similar name "_Bend" must keep its value.
    ShaderGlobals::SetGlobalFloat(id, 0.5f);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_BendH"), 0.5f);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_Bend"), -0.3f);
}

// Reading must not register the name, or a mistyped one would add an entry for good.
TEST(ShaderGlobals, ReadingAnUnknownNameGivesZeroAndCreatesNothing) {
    const int count = ShaderGlobals::Count();
    EXPECT_EQ(ShaderGlobals::GetGlobalFloat("_NeverWritten"), 0.0f);
    EXPECT_EQ(ShaderGlobals::Find("_NeverWritten"), ShaderGlobals::InvalidId);
    EXPECT_EQ(ShaderGlobals::Count(), count);
}

TEST(ShaderGlobals, BadIdsAreReportedAndChangeNothing) {
    Testing::LogCapture log;
    // Taken relative to Count(), so it stays out of range however many names other tests have
    // added.
    ShaderGlobals::SetGlobalFloat(ShaderGlobals::Count() + 5, 1.0f);
    ShaderGlobals::SetGlobalFloat(ShaderGlobals::InvalidId, 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("PropertyToId"));
    EXPECT_EQ(ShaderGlobals::GetGlobalFloat(ShaderGlobals::InvalidId), 0.0f);
    EXPECT_EQ(ShaderGlobals::NameOf(ShaderGlobals::InvalidId), "");
}

// First use may allocate to register a name, so all names are written once before the counter
// starts. After that, neither lookup by a long name nor access by id may build a string.
TEST(ShaderGlobals, AfterANamesFirstUseSettingAndReadingAllocateNothing) {
    const char* longName = "_AGlobalWithANameTooLongForTheSmallStringBuffer";
    ShaderGlobals::SetGlobalFloat("_AllocBend", 0.0f);
    ShaderGlobals::SetGlobalFloat(longName, 0.0f);
    const ShaderGlobals::Id id = ShaderGlobals::PropertyToId(longName);
    const int count = ShaderGlobals::Count();

    const Testing::AllocationCounter allocations;
    float sum = 0.0f;
    for (int frame = 0; frame < 500; ++frame) {
        ShaderGlobals::SetGlobalFloat("_AllocBend", -0.3f);
        ShaderGlobals::SetGlobalFloat(longName, static_cast<float>(frame));
        // Hits the same entry as the line above and comes last, so its value stays: frame 499
        // leaves 499 * 2 = 998.
        ShaderGlobals::SetGlobalFloat(id, static_cast<float>(frame) * 2.0f);
        sum += ShaderGlobals::GetGlobalFloat("_AllocBend") + ShaderGlobals::GetGlobalFloat(longName) +
               ShaderGlobals::GetGlobalFloat(ShaderGlobals::PropertyToId(longName));
    }
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(ShaderGlobals::Count(), count);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat(longName), 998.0f);
    // Uses the sum, so the reads in the loop have an observable result.
    EXPECT_NE(sum, 0.0f);
}

// The view is taken before 200 more names arrive. It stays readable only if growing the table
// never moves the characters of existing names.
TEST(ShaderGlobals, NamesStayValidAsMoreAreAdded) {
    const ShaderGlobals::Id id = ShaderGlobals::PropertyToId("_StableName");
    const std::string_view name = ShaderGlobals::NameOf(id);
    for (int i = 0; i < 200; ++i) {
        ShaderGlobals::SetGlobalFloat("_Filler" + std::to_string(i), static_cast<float>(i));
    }
    EXPECT_EQ(name, "_StableName");
    EXPECT_EQ(ShaderGlobals::PropertyToId("_StableName"), id);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_Filler150"), 150.0f);
}

// Only the values go back to zero. Ids that callers have stored must still lead to the same names.
TEST(ShaderGlobals, ResetValuesKeepsNamesAndIds) {
    ShaderGlobals::SetGlobalFloat("_ResetMe", 4.0f);
    const ShaderGlobals::Id id = ShaderGlobals::Find("_ResetMe");
    const int count = ShaderGlobals::Count();
    ShaderGlobals::ResetValues();
    EXPECT_EQ(ShaderGlobals::Count(), count);
    EXPECT_EQ(ShaderGlobals::Find("_ResetMe"), id);
    EXPECT_EQ(ShaderGlobals::GetGlobalFloat(id), 0.0f);
}

} // namespace
} // namespace Platform
