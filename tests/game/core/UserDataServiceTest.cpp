#include "core/UserDataService.h"

#include "game/core/DataFolder.h"
#include "support/TestWorld.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {
using Platform::LogLevel;
using Quorvane::Services::UserDataService;

constexpr const char* DefaultFile = "{\n  \"CurrentLevel\": 0,\n  \"HapticEnabled\": true\n}";

class UserDataServiceTest : public ::testing::Test {
protected:
    Testing::DataFolder folder;
    Testing::LogCapture log;

    std::string Progress() const { return folder.Read(UserDataService::FileName); }
    void WriteProgress(const std::string& text) const { folder.Write(UserDataService::FileName, text); }
};

TEST_F(UserDataServiceTest, FirstStartWritesTheDefaultsAtOnce) {
    const UserDataService data;
    EXPECT_EQ(data.CurrentLevel(), 0);
    EXPECT_TRUE(data.HapticEnabled());
    EXPECT_EQ(data.Path(), folder.File("user_context"));
    EXPECT_EQ(Progress(), DefaultFile);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(UserDataServiceTest, APartialRecordKeepsTheOtherDefaultsAndIsNotRewritten) {
    const std::string partial = R"({"CurrentLevel": 7})";
    WriteProgress(partial);
    const UserDataService data;
    EXPECT_EQ(data.CurrentLevel(), 7);
    EXPECT_TRUE(data.HapticEnabled());
    EXPECT_EQ(Progress(), partial) << "a readable file is left as it is until the next change";
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(UserDataServiceTest, MembersComeInAnyOrderAndUnknownOnesAreIgnored) {
    WriteProgress(R"({"Coins": 12, "HapticEnabled": false, "CurrentLevel": 3})");
    const UserDataService data;
    EXPECT_EQ(data.CurrentLevel(), 3);
    EXPECT_FALSE(data.HapticEnabled());
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(UserDataServiceTest, AnUnreadableFileLogsOneErrorAndIsRewrittenWithDefaults) {
    const struct {
        const char* content;
        const char* messageFragment;
    } cases[] = {
        {"garbage", "parse error at line 1, column 1"},
        {"{\"CurrentLevel\": 7,", "parse error"}, // cut short
        {"", "parse error"},
        {"[1, 2]", "expected object, got array"},
        // One bad member discards the whole record, the good one included.
        {R"({"CurrentLevel": "seven", "HapticEnabled": false})",
         "CurrentLevel: expected integer, got string"},
        {R"({"CurrentLevel": 4294967296})", "CurrentLevel: 4294967296 is out of range"},
        {R"({"CurrentLevel": 2, "HapticEnabled": 1})", "HapticEnabled: expected boolean, got integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        log.Clear();
        WriteProgress(c.content);
        const UserDataService data;
        EXPECT_EQ(data.CurrentLevel(), 0);
        EXPECT_TRUE(data.HapticEnabled());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains(c.messageFragment)) << log.Lines()[0].message;
        EXPECT_TRUE(log.Contains("user_context")) << "the message names the file";
        EXPECT_EQ(Progress(), DefaultFile);
    }
}

TEST_F(UserDataServiceTest, ANullFileReadsAsNoRecordWithoutAnError) {
    WriteProgress("null");
    const UserDataService data;
    EXPECT_EQ(data.CurrentLevel(), 0);
    EXPECT_EQ(Progress(), DefaultFile);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(UserDataServiceTest, EveryChangeIsWrittenThroughAndReadByTheNextRun) {
    {
        UserDataService data;
        data.SetCurrentLevel(12);
        data.SetHapticEnabled(false);
        EXPECT_EQ(Progress(), "{\n  \"CurrentLevel\": 12,\n  \"HapticEnabled\": false\n}");
    }
    const UserDataService next;
    EXPECT_EQ(next.CurrentLevel(), 12);
    EXPECT_FALSE(next.HapticEnabled());
}

TEST_F(UserDataServiceTest, ClearDataWritesLevelZeroWithHapticsOn) {
    UserDataService data;
    data.SetCurrentLevel(5);
    data.SetHapticEnabled(false);
    data.ClearData();
    EXPECT_EQ(data.CurrentLevel(), 0);
    EXPECT_TRUE(data.HapticEnabled());
    EXPECT_EQ(Progress(), DefaultFile);
}

TEST_F(UserDataServiceTest, SavesLeaveNoTemporaryFileBehind) {
    UserDataService data;
    for (int level = 1; level <= 5; ++level) {
        data.SetCurrentLevel(level);
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"user_context"});
}

// Caps the size of files this process may write, so that the next save fails part way.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_previous);
        _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_previous);
        std::signal(SIGXFSZ, _previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _previous{};
    void (*_previousHandler)(int) = nullptr;
};

TEST_F(UserDataServiceTest, AFailedSaveKeepsTheEarlierFileWholeAndLogs) {
    UserDataService data;
    data.SetCurrentLevel(3);
    const std::string before = Progress();
    {
        const FileSizeLimit limit(10);
        data.SetCurrentLevel(4);
    }
    EXPECT_EQ(Progress(), before) << "the old content, not a truncated new one";
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"user_context"});
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("user_context"));
    EXPECT_EQ(data.CurrentLevel(), 4) << "the record in memory keeps the new value";

    data.SetHapticEnabled(false);
    EXPECT_EQ(Progress(), "{\n  \"CurrentLevel\": 4,\n  \"HapticEnabled\": false\n}")
        << "the next successful save writes everything";
}

} // namespace
