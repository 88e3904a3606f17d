/*
 * Checks on real files in a temporary folder that a write replaces its target as a whole or leaves
 * it alone, and that reading returns the exact bytes or a reason. Most tests write with AtomicFile
 * and read back with ReadTextFile, so the two check each other. Failures must name the path in the
 * error text, and folder listings show whether a temporary file stayed behind.
 */
#include "TempFolder.h"
#include "platform/sdk/AtomicFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace Platform {
namespace {

// Sorted because a directory iterator gives entries in no fixed order; the tests compare whole
// listings, so a leftover of any name shows.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Puts a read error in angle brackets in place of the content, so a failed comparison prints the
// reason.
std::string Read(const std::filesystem::path& path) {
    std::string error;
    return ReadTextFile(path, error).value_or("<" + error + ">");
}

TEST(AtomicFile, CreatesThenReplacesTheFileAndLeavesNoTemporary) {
    Testing::TempFolder folder;
    const std::filesystem::path target = folder / "user_context";
    std::string error;

    ASSERT_TRUE(AtomicFile::Write(target, "{\n  \"CurrentLevel\": 12,\n  \"HapticEnabled\": true\n}", error))
        << error;
    EXPECT_EQ(Read(target), "{\n  \"CurrentLevel\": 12,\n  \"HapticEnabled\": true\n}");

    // Shorter than before: nothing of the old text may survive.
    ASSERT_TRUE(AtomicFile::Write(target, "{}", error)) << error;
    EXPECT_EQ(Read(target), "{}");
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"user_context"});
}

TEST(AtomicFile, ReplacingKeepsAReaderOfTheOldFileIntact) {
    Testing::TempFolder folder;
    const std::filesystem::path target = folder / "user_context";
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(target, "old content", error)) << error;
    // Opened before the second write but read only after it. The open stream stays tied to the old
    // file, which lives on without its name once another file is renamed over it.
    std::ifstream reader(target);
    ASSERT_TRUE(AtomicFile::Write(target, "new", error)) << error;
    std::string seen((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    EXPECT_EQ(seen, "old content") << "an in-place rewrite would have truncated the open file";
    EXPECT_EQ(Read(target), "new");
}

TEST(AtomicFile, MissingFolderIsReportedWithThePath) {
    Testing::TempFolder folder;
    const std::filesystem::path target = folder / "absent" / "user_context";
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(target, "{}", error));
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(folder / "absent"));
}

TEST(AtomicFile, FailedRenameLeavesTheTargetAndNoTemporary) {
    Testing::TempFolder folder;
    const std::filesystem::path target = folder / "user_context";
    // A folder holding a file cannot be replaced by a plain file, so the write gets as far as its
    // last step and fails there. The word "replacing" in the error confirms which step it was.
    std::filesystem::create_directory(target);
    std::ofstream(target / "inside") << "kept";
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(target, "{}", error));
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    EXPECT_NE(error.find("replacing"), std::string::npos) << error;
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"user_context"});
    EXPECT_EQ(Read(target / "inside"), "kept");
}

TEST(ReadTextFile, ReadsEveryByteAsWritten) {
    Testing::TempFolder folder;
    // The explicit length of 20 keeps the text after the nul, which a plain C string would cut at
    // 13 characters. The 0xff byte is not valid UTF-8 and must pass unchanged.
    const std::string bytes = std::string("line one\r\nnul\0inside", 20) + "\xff no newline at the end";
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(folder / "data", bytes, error)) << error;
    EXPECT_EQ(ReadTextFile(folder / "data", error), bytes);
    ASSERT_TRUE(AtomicFile::Write(folder / "empty", "", error)) << error;
    EXPECT_EQ(ReadTextFile(folder / "empty", error), std::string());
}

TEST(ReadTextFile, MissingFileAndFolderAreErrorsNamingThePath) {
    Testing::TempFolder folder;
    std::string error;
    EXPECT_FALSE(ReadTextFile(folder / "user_context", error).has_value());
    EXPECT_NE(error.find((folder / "user_context").string()), std::string::npos) << error;
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    EXPECT_FALSE(ReadTextFile(folder.Path(), error).has_value());
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

TEST(ReadTextFile, SaysWhyItGaveNothingWithoutOpeningAFifo) {
    Testing::TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
    std::filesystem::create_directory(folder / "folder");
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(folder / "eleven", "eleven byte", error)) << error;
    // Each case pairs a path with its reason. A missing parent counts as Missing, but a parent
    // that exists and is no folder makes the path Unreadable. The file "eleven" holds 11 bytes,
    // one more than the limit of 10 passed below.
    const struct {
        const char* name;
        ReadFailure failure;
        const char* message;
    } cases[] = {
        {"absent", ReadFailure::Missing, "does not exist"},
        // Opening a FIFO for reading waits for a writer: the call would never return.
        {"fifo", ReadFailure::NotAFile, "it is a FIFO"},
        {"folder", ReadFailure::NotAFile, "it is a folder"},
        {"absent/below", ReadFailure::Missing, "does not exist"},
        {"fifo/below", ReadFailure::Unreadable, "Not a directory"},
        {"eleven", ReadFailure::TooLarge, "it is 11 bytes, more than the 10 it may have"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so a reason left from the case before cannot pass for this one.
        ReadFailure failure = ReadFailure::None;
        EXPECT_FALSE(ReadTextFile(folder / c.name, error, &failure, 10).has_value());
        EXPECT_EQ(failure, c.failure);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find((folder / c.name).string()), std::string::npos) << error;
    }
}

} // namespace
} // namespace Platform
