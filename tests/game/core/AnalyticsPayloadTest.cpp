/*
 * Pins the JSON text of the level completed and level failed payloads, down to field order, enum
 * names and number format. Data goes out through the serializer and is compared as a whole string,
 * and one failed payload is read back field by field. The last test fixes how progress from 0 to 1
 * becomes a percentage with two decimals.
 */
#include "core/LevelCompletedData.h"
#include "core/LevelFailedData.h"
#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonObjectWriter.h"

#include <gtest/gtest.h>

namespace {
using namespace Quorvane::Services;

TEST(AnalyticsPayloadTest, CompletedDataIsOneCompactLineWithTheTypeByName) {
    EXPECT_EQ(Platform::JsonSerialize(LevelCompletedData{42.5f, CompleteType::Normal}, false),
              R"({"time":42.5,"complete_type":"Normal"})");
    // A skip keeps the time at 0, written with its ".0".
    LevelCompletedData skip;
    skip.CompleteType = CompleteType::Skip;
    EXPECT_EQ(Platform::JsonSerialize(skip, false), R"({"time":0.0,"complete_type":"Skip"})");
}

TEST(AnalyticsPayloadTest, FailedDataWritesEveryReasonByName) {
    const struct {
        FailReason reason;
        const char* name;
    } cases[] = {{FailReason::Unknown, "Unknown"},
                 {FailReason::Collision, "Collision"},
                 {FailReason::Fall, "Fall"},
                 {FailReason::Slow, "Slow"}};
    for (const auto& c : cases) {
        // 12.25 and 12.5 are exact in binary, so the only thing that differs between the rows is
        // the reason's name.
        const LevelFailedData data{12.25f, LevelFailedData::ToLevelPercent(0.125f), c.reason};
        EXPECT_EQ(Platform::JsonSerialize(data, false),
                  std::string(R"({"time":12.25,"level_percent":12.5,"fail_reason":")") + c.name + "\"}");
    }
}

TEST(AnalyticsPayloadTest, FailedDataReadsBack) {
    std::string error;
    const std::optional<Platform::Json> json =
        Platform::JsonParse(R"({"time":3.5,"level_percent":9.38,"fail_reason":"Slow"})", error);
    // Must stop the test on failure, because the reader below dereferences the parsed value.
    ASSERT_TRUE(json) << error;
    LevelFailedData data;
    Platform::JsonObjectReader reader(*json);
    ASSERT_TRUE(reader.ReadFields(data, error)) << error;
    EXPECT_EQ(data.Time, 3.5f);
    EXPECT_EQ(data.LevelPercent, 9.38f);
    EXPECT_EQ(data.FailReason, FailReason::Slow);
}

TEST(AnalyticsPayloadTest, LevelPercentKeepsTwoDecimalsRoundingTiesToEven) {
    // The tie rows use 1/32 and 3/32, which a float holds exactly, so scaling by 10000 gives a
    // true half. A decimal such as 0.12345 would already be off the tie before rounding.
    const struct {
        float progress;
        float percent;
        const char* json;
    } cases[] = {
        {0.0f, 0.0f, "0.0"},
        {0.125f, 12.5f, "12.5"},
        {0.5f, 50.0f, "50.0"},
        {1.0f, 100.0f, "100.0"},
        {0.123456f, 12.35f, "12.35"}, // 1234.56 rounds up
        {0.123449f, 12.34f, "12.34"}, // 1234.49 rounds down
        {0.03125f, 3.12f, "3.12"},    // exactly 312.5: the even neighbour is below
        {0.09375f, 9.38f, "9.38"},    // exactly 937.5: the even neighbour is above
        {1.0f / 3.0f, 33.33f, "33.33"},
    };
    for (const auto& c : cases) {
        const float percent = LevelFailedData::ToLevelPercent(c.progress);
        EXPECT_EQ(percent, c.percent) << "progress " << c.progress;
        // The text is checked apart from the value because 33.33f widened to double is about
        // 33.330002, and those extra digits must not reach the payload.
        EXPECT_EQ(Platform::JsonDump(Platform::Json(percent), false), c.json) << "progress " << c.progress;
    }
}

} // namespace
