/*
 * Plants a file named user_context in a new temporary folder, runs the game headless on that
 * folder and compares what it printed and left behind with one row of a table. The order inside a
 * row matters: the content is written first, permissions are taken away next, then the game runs,
 * and read permission comes back before the files are compared. Each row gets its own folder, so
 * no file or permission carries over to the next one.
 */
#include "support/CommandRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// What one headless run of the shipped game does with a planted progress file: the level it plays
// and the files it leaves.
constexpr const char* Saved1 = "{\n  \"CurrentLevel\": 1,\n  \"HapticEnabled\": true\n}";
// Takes the place of content for a FIFO in Files(). Opening a FIFO to read waits for a writer, so
// the helper must never try to read one.
constexpr const char* Fifo = "<fifo>";

class DataDir {
public:
    DataDir() {
        std::string pattern = (fs::temp_directory_path() / "quorvane-progress-XXXXXX").string();
        // mkdtemp fills in the X's in the buffer it is given, which is why the pattern is a
        // writable string and not a literal. The folder it makes is open to its owner alone.
        _path = ::mkdtemp(pattern.data());
        // Open to the unprivileged user the permission cases run as.
        fs::permissions(_path, fs::perms::all);
    }
    // Permissions come back first because deleting entries needs write permission on their folder.
    // The error_code overloads report failures without throwing, as a destructor must not let an
    // exception out.
    ~DataDir() {
        std::error_code ignored;
        fs::permissions(_path, fs::perms::all, ignored);
        fs::remove_all(_path, ignored);
    }
    // A copy would delete the same folder a second time, and too early for the other owner.
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;

    const fs::path& Path() const { return _path; }
    void Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before any permission changes or the game starts.
        std::ofstream(_path / name, std::ios::binary) << text;
    }
    // Every file but the event log, with its content.
    std::map<std::string, std::string> Files() const {
        // The map sorts by name, so the order in which the folder is listed doesn't matter.
        // Comparing whole maps also catches a file too many, such as an unexpected backup, and not
        // just a wrong or missing one.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(_path)) {
            const std::string name = entry.path().filename().string();
            if (name == "events.jsonl") {
                continue;
            }
            // This has to come before the stream below is opened, which would block on a FIFO.
            if (entry.is_fifo()) {
                files[name] = Fifo;
                continue;
            }
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream content;
            content << file.rdbuf();
            files[name] = content.str();
        }
        return files;
    }

private:
    fs::path _path;
};

// Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice in
// "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Root reads and writes through any permission: those cases run as nobody.
std::string AsUnprivileged() {
    // Supplementary groups are dropped along with the user and group, since one of them could
    // still grant access. For any other user the result is empty and the command runs as it is.
    return ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
}

TEST(ProgressFile, APlantedFileGivesTheLevelPlayedAndTheFilesAfterwards) {
    enum class Plant { Text, Fifo, Unreadable, ReadOnlyFolder };
    struct Case {
        const char* name;
        Plant plant;
        std::string content;
        // One more than a valid CurrentLevel: 2 in the file means level 3 is played, and winning
        // it saves 3. Where the file can't be used, level 1 is played.
        int levelPlayed;
        std::map<std::string, std::string> after;
        const char* message; // said exactly once; null: nothing about the progress file
    };
    const std::string garbage = "garbage";
    // The level alone would be acceptable, but the other value has the wrong type. The row expects
    // the whole file to be set aside and level 1 to be played, not level 8.
    const std::string halfValid = R"({"CurrentLevel": 7, "HapticEnabled": "yes"})";
    // Two outcomes repeat in the rows. Content that was read but refused ends up in
    // user_context.corrupt next to a fresh save, while a file that can't be read or replaced must
    // stay exactly as planted.
    const Case cases[] = {
        {"a good file",
         Plant::Text,
         R"({"CurrentLevel": 2})",
         3,
         {{"user_context", "{\n  \"CurrentLevel\": 3,\n  \"HapticEnabled\": true\n}"}},
         nullptr},
        {"-1",
         Plant::Text,
         R"({"CurrentLevel": -1})",
         1,
         {{"user_context", Saved1}, {"user_context.corrupt", R"({"CurrentLevel": -1})"}},
         "CurrentLevel: -1 is outside"},
        {"INT_MAX",
         Plant::Text,
         R"({"CurrentLevel": 2147483647})",
         1,
         {{"user_context", Saved1}, {"user_context.corrupt", R"({"CurrentLevel": 2147483647})"}},
         "CurrentLevel: 2147483647 is outside"},
        {"half-valid",
         Plant::Text,
         halfValid,
         1,
         {{"user_context", Saved1}, {"user_context.corrupt", halfValid}},
         "HapticEnabled: expected boolean"},
        {"garbage",
         Plant::Text,
         garbage,
         1,
         {{"user_context", Saved1}, {"user_context.corrupt", garbage}},
         "parse error"},
        {"unreadable",
         Plant::Unreadable,
         R"({"CurrentLevel": 4})",
         1,
         {{"user_context", R"({"CurrentLevel": 4})"}},
         "Permission denied; playing on defaults"},
        {"FIFO", Plant::Fifo, "", 1, {{"user_context", Fifo}}, "it is a FIFO"},
        {"read-only folder",
         Plant::ReadOnlyFolder,
         R"({"CurrentLevel": 3})",
         4,
         {{"user_context", R"({"CurrentLevel": 3})"}},
         "progress is not saved"},
        {"garbage in a read-only folder",
         Plant::ReadOnlyFolder,
         garbage,
         1,
         {{"user_context", garbage}},
         "could not be copied aside"},
        {"no file in a read-only folder", Plant::ReadOnlyFolder, "", 1, {}, "progress is not saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataDir data;
        const fs::path file = data.Path() / "user_context";
        if (c.plant == Plant::Fifo) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        } else if (!c.content.empty()) {
            // Empty content plants nothing at all, which is how the last row gets a folder without
            // a progress file.
            data.Write("user_context", c.content);
        }
        if (c.plant == Plant::Unreadable) {
            fs::permissions(file, fs::perms::none);
        }
        if (c.plant == Plant::ReadOnlyFolder) {
            // Read and execute remain, so files can still be found and opened, but nothing can be
            // created, renamed or removed in the folder.
            fs::permissions(data.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                             fs::perms::group_read | fs::perms::group_exec |
                                             fs::perms::others_read | fs::perms::others_exec);
        }
        const bool needsUser = c.plant == Plant::Unreadable || c.plant == Plant::ReadOnlyFolder;
        // timeout: a FIFO that blocked start-up would otherwise hang the test.
        const Testing::CommandResult result =
            Testing::RunQuorvane("--headless --autoplay --levels 1 --data-dir " + data.Path().string(), true,
                                 "timeout 60 " + (needsUser ? AsUnprivileged() : std::string()));
        EXPECT_EQ(result.exitCode, 0) << result.output;
        // The comma after the number keeps level 1 from matching level 10.
        EXPECT_EQ(Occurrences(result.output, "\"level\":" + std::to_string(c.levelPlayed) + ",\"scene\""), 1u)
            << result.output;
        EXPECT_EQ(Occurrences(result.output, "\"result\":\"win\""), 1u) << result.output;
        if (c.plant == Plant::Unreadable) {
            // When the test isn't run by root, it is bound by the mode it set itself and could not
            // read the file back.
            fs::permissions(file, fs::perms::owner_read, fs::perm_options::add); // for Files()
        }
        EXPECT_EQ(data.Files(), c.after);
        if (c.message != nullptr) {
            EXPECT_EQ(Occurrences(result.output, c.message), 1u) << result.output;
        } else {
            EXPECT_EQ(Occurrences(result.output, "user_context"), 0u) << result.output;
        }
    }
}

} // namespace
