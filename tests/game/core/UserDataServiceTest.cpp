/*
 * Checks how UserDataService keeps the current level and the haptic setting in one JSON file.
 * Tests plant a file or leave the folder empty, construct the service, which loads in its
 * constructor, and then compare both the values in memory and the text on disk. An accepted change
 * is written at once as a whole record. The log is checked too: it stays quiet on a normal start
 * and gets one error for a damaged file, a path that cannot hold the file or a run of failed
 * saves.
 */
#include "core/UserDataService.h"

#include "game/core/DataFolder.h"
#include "support/FileSizeLimit.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using Platform::LogLevel;
using Quorvane::Services::UserDataService;

// Compared byte for byte, including the indentation, the member order and the missing final
// newline, so a change in the written format shows up here.
constexpr const char* DefaultFile = "{\n  \"CurrentLevel\": 0,\n  \"HapticEnabled\": true\n}";

class UserDataServiceTest : public ::testing::Test {
protected:
    Testing::DataFolder folder;
    Testing::LogCapture log;

    // Reads the disk on each call instead of asking the service, so it shows what the next run
    // would find.
    std::string Progress() const { return folder.Read(UserDataService::FileName); }
    void WriteProgress(const std::string& text) const { folder.Write(UserDataService::FileName, text); }
};

TEST_F(UserDataServiceTest, FirstStartWritesTheDefaultsAtOnce) {
    // The service is const and just its getters are called, so the file checked below comes from
    // the constructor.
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

TEST_F(UserDataServiceTest, ADamagedFileIsCopiedAsideThenRewrittenWithDefaults) {
    // Two different checks refuse large numbers: 4294967296 does not fit an int, while 2147483647
    // does and fails the range of 0 to 1000000000.
    const struct {
        const char* content;
        const char* messageFragment;
    } cases[] = {
        {"garbage", "parse error at line 1, column 1"},
        {"{\"CurrentLevel\": 7,", "parse error"}, // cut short
        {"", "parse error"},
        {"[1, 2]", "expected object, got array"},
        // Half a record is not trusted: one bad member discards the good one too.
        {R"({"CurrentLevel": "seven", "HapticEnabled": false})",
         "CurrentLevel: expected integer, got string"},
        {R"({"CurrentLevel": 2, "HapticEnabled": 1})", "HapticEnabled: expected boolean, got integer"},
        {R"({"CurrentLevel": 4294967296})", "CurrentLevel: 4294967296 is out of range"},
        // Would load scene '' (and hang), or overflow the visible level number.
        {R"({"CurrentLevel": -1, "HapticEnabled": false})", "CurrentLevel: -1 is outside 0..1000000000"},
        {R"({"CurrentLevel": 2147483647})", "CurrentLevel: 2147483647 is outside"},
        {R"({"CurrentLevel": 1000000001})", "CurrentLevel: 1000000001 is outside"},
    };
    // The cases share the fixture's folder, so from the second one on a copy from the case before
    // is in place. The log is cleared each time to keep the count of one valid.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        log.Clear();
        WriteProgress(c.content);
        const UserDataService data;
        EXPECT_EQ(data.CurrentLevel(), 0);
        EXPECT_TRUE(data.HapticEnabled());
        EXPECT_TRUE(data.SavesProgress());
        // An ASSERT, because the next line indexes the first log entry.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains(c.messageFragment)) << log.Lines()[0].message;
        EXPECT_TRUE(log.Contains(folder.File("user_context").string())) << "the message names the file";
        EXPECT_TRUE(log.Contains(folder.File("user_context.corrupt").string())) << "and where it went";
        EXPECT_EQ(folder.Read(UserDataService::CorruptFileName), c.content) << "an older copy is replaced";
        EXPECT_EQ(Progress(), DefaultFile);
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"user_context", "user_context.corrupt"}));
    }
}

TEST_F(UserDataServiceTest, TheLargestAllowedLevelLoads) {
    // The upper bound is inclusive: this value loads, and 1000000001 above counts as damage.
    WriteProgress(R"({"CurrentLevel": 1000000000})");
    const UserDataService data;
    EXPECT_EQ(data.CurrentLevel(), UserDataService::MaxCurrentLevel);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(UserDataServiceTest, SomethingElseInThePlaceOfTheFileIsNeverReplaced) {
    const struct {
        const char* name;
        // Lambdas without captures convert to this pointer. An ASSERT inside one leaves just the
        // lambda, not the test.
        void (*plant)(const std::filesystem::path&);
        const char* messageFragment;
    } cases[] = {
        // Opening a FIFO for reading would block start-up until a writer came.
        {"FIFO", [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
         "it is a FIFO"},
        {"folder", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); },
         "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, because the planted object stays where it is.
        Testing::DataFolder fresh;
        log.Clear();
        const std::filesystem::path file = fresh.File(UserDataService::FileName);
        c.plant(file);
        const auto type = std::filesystem::status(file).type();
        {
            // The block ends the service before the folder and the log are checked, so they also
            // cover what its destruction might do.
            UserDataService data;
            EXPECT_EQ(data.CurrentLevel(), 0);
            EXPECT_FALSE(data.SavesProgress());
            // Three changes follow that would normally each save, yet the log must hold a single
            // line for the creation and all of them.
            data.SetCurrentLevel(3);
            data.ClearData();
            data.SetCurrentLevel(5);
            EXPECT_EQ(data.CurrentLevel(), 5) << "play goes on in memory";
        }
        ASSERT_EQ(log.Lines().size(), 1u) << "said once, not once per save";
        EXPECT_TRUE(log.Contains(c.messageFragment)) << log.Lines()[0].message;
        EXPECT_TRUE(log.Contains(file.string()));
        EXPECT_TRUE(log.Contains("saves no progress"));
        EXPECT_EQ(std::filesystem::status(file).type(), type);
        EXPECT_EQ(fresh.Names(), std::vector<std::string>{"user_context"});
    }
}

TEST_F(UserDataServiceTest, TemporariesOfAKilledSaveAreRemovedOnCreation) {
    WriteProgress(R"({"CurrentLevel": 6})");
    // No process runs with an id above the kernel's limit (4194304 at most).
    const std::string dead = ".user_context.tmp-2147483646-0";
    // The copy set aside is written through a temporary of its own, whose leftovers go as well.
    const std::string deadCopy = ".user_context.corrupt.tmp-2147483646-3";
    // A temporary with this process's own id counts as a leftover too, unlike one with the
    // parent's id, which belongs to another running process.
    const std::string ours = ".user_context.tmp-" + std::to_string(::getpid()) + "-7";
    // A writer that still runs may be about to rename its temporary.
    const std::string running = ".user_context.tmp-" + std::to_string(::getppid()) + "-0";
    // These lack a process id or belong to another file name, so they do not match the pattern and
    // must stay.
    const std::string others[] = {".user_context.tmp-", ".user_context.tmp-x-1", ".other.tmp-2147483646-0"};
    for (const std::string& name : {dead, deadCopy, ours, running}) {
        // The record is cut short and holds level 9, so reading a temporary by mistake could not
        // give the 6 expected below.
        folder.Write(name, "{\n  \"CurrentLevel\": 9");
    }
    for (const std::string& name : others) {
        folder.Write(name, "not ours");
    }
    const UserDataService data;
    EXPECT_EQ(data.CurrentLevel(), 6);
    // The list is in byte order: the bare prefix, then the digits of the running id, then the x,
    // and the name without a leading dot last.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{".other.tmp-2147483646-0", ".user_context.tmp-",
                                                        running, ".user_context.tmp-x-1", "user_context"}));
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(UserDataServiceTest, ALevelIndexOutsideTheRangeIsRefused) {
    UserDataService data;
    data.SetCurrentLevel(8);
    // The limit plus one still fits an int, so this sum does not overflow.
    for (const int bad : {-1, UserDataService::MaxCurrentLevel + 1, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(bad);
        log.Clear();
        data.SetCurrentLevel(bad);
        EXPECT_EQ(data.CurrentLevel(), 8);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
    EXPECT_EQ(Progress(), "{\n  \"CurrentLevel\": 8,\n  \"HapticEnabled\": true\n}");
}

TEST_F(UserDataServiceTest, ANullFileReadsAsNoRecordWithoutAnError) {
    // This text is valid JSON and counts as an absent record, whereas an empty file fails to parse
    // and is reported.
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
        // Checked while the service is still alive, so the write cannot have waited for its
        // destructor.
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

TEST_F(UserDataServiceTest, AFailedSaveKeepsTheEarlierFileWholeAndLogs) {
    UserDataService data;
    data.SetCurrentLevel(3);
    const std::string before = Progress();
    {
        // Ten bytes are fewer than the shortest record needs, so a write breaks off partway. The
        // limit ends with the block, and saving works again after it.
        const Testing::FileSizeLimit limit(10);
        data.SetCurrentLevel(4);
        data.SetHapticEnabled(false); // a full disk fails every save: said once
    }
    EXPECT_EQ(Progress(), before) << "the old content, not a truncated new one";
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"user_context"});
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("user_context"));
    EXPECT_EQ(data.CurrentLevel(), 4) << "the record in memory keeps the new value";

    // Haptics go back on, while level 4 comes from the save that failed: a save writes the record
    // in memory, not just the changed member.
    data.SetHapticEnabled(true);
    EXPECT_EQ(Progress(), "{\n  \"CurrentLevel\": 4,\n  \"HapticEnabled\": true\n}")
        << "the next successful save writes everything";
    // The log still holds the first error, which would otherwise be counted with the new one.
    log.Clear();
    {
        const Testing::FileSizeLimit limit(10);
        data.SetCurrentLevel(5);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "a new failure after a success is said again";
}

} // namespace
