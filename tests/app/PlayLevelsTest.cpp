#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

std::string RunForOutput(const std::string& arguments, int& exitCode) {
    const std::string command = std::string(QUORVANE_BINARY) + " " + arguments + " 2>/dev/null";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 1024> buffer{};
    while (pipe != nullptr && fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        output += buffer.data();
    }
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty()) {
            lines.push_back(nlohmann::json::parse(line));
        }
    }
    return lines;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PlayLevelsTest : public ::testing::Test {
protected:
    PlayLevelsTest()
        : data(fs::temp_directory_path() /
               ("quorvane-play-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(data);
    }
    ~PlayLevelsTest() override { fs::remove_all(data); }
    fs::path data;
};

// The whole spine, headless: the main scene starts, levels load, the truck drives itself to the
// finish, the win is recorded in the progress file and the analytics log.
TEST_F(PlayLevelsTest, AutomaticPlayerWinsTheShippedLevelsAndProgressIsSaved) {
    int exitCode = -1;
    const std::string output =
        RunForOutput("--headless --autoplay --levels 3 --seed 7 --data-dir " + data.string(), exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    const std::vector<nlohmann::json> runs = JsonLines(output);
    ASSERT_EQ(runs.size(), 3u) << output;
    const char* scenes[] = {"Level1", "Level2", "Level1"}; // the list repeats; the number keeps counting
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i]["level"], static_cast<int>(i) + 1);
        EXPECT_EQ(runs[i]["scene"], scenes[i]);
        EXPECT_EQ(runs[i]["result"], "win");
        EXPECT_TRUE(runs[i]["reason"].is_null());
        EXPECT_GT(runs[i]["time"].get<double>(), 10.0);
        EXPECT_GT(runs[i]["frames"].get<int>(), 600);
    }

    EXPECT_EQ(ReadFile(data / "user_context"), "{\n  \"CurrentLevel\": 3,\n  \"HapticEnabled\": true\n}");

    std::vector<std::string> calls;
    for (const nlohmann::json& event : JsonLines(ReadFile(data / "events.jsonl"))) {
        calls.push_back(event["call"].get<std::string>());
        if (event["call"] == "level_completed") {
            const nlohmann::json extra = nlohmann::json::parse(event["extra"].get<std::string>());
            EXPECT_EQ(extra["complete_type"], "Normal");
        }
    }
    const std::vector<std::string> expected{"initialise",    "level_started",   "chunk_started",
                                            "rate_app",      "level_completed", "level_started",
                                            "chunk_started", "level_completed", "level_started",
                                            "chunk_started", "level_completed"};
    EXPECT_EQ(calls, expected);
}

TEST_F(PlayLevelsTest, SameSeedGivesTheSameRun) {
    int first = -1;
    int second = -1;
    const std::string a =
        RunForOutput("--headless --autoplay --levels 1 --seed 3 --data-dir " + data.string(), first);
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string b =
        RunForOutput("--headless --autoplay --levels 1 --seed 3 --data-dir " + data.string(), second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(a, b);
}

// Opening a level scene directly: its launcher brings the main scene, which plays that level.
TEST_F(PlayLevelsTest, StartingFromALevelScenePlaysThatLevel) {
    int exitCode = -1;
    const std::string output =
        RunForOutput("--headless --autoplay --levels 1 --level Level2 --data-dir " + data.string(), exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    const std::vector<nlohmann::json> runs = JsonLines(output);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]["scene"], "Level2");
    EXPECT_EQ(runs[0]["result"], "win");
    // A forced start sends no level_started.
    for (const nlohmann::json& event : JsonLines(ReadFile(data / "events.jsonl"))) {
        EXPECT_NE(event["call"], "level_started");
    }
}

TEST_F(PlayLevelsTest, UnknownLevelNameIsAnError) {
    int exitCode = -1;
    RunForOutput("--headless --autoplay --levels 1 --level NoSuchLevel --data-dir " + data.string(),
                 exitCode);
    EXPECT_NE(exitCode, 0);
}

// The shipped level files are what the bake tool makes of them: content and code cannot drift.
TEST_F(PlayLevelsTest, ShippedLevelsAreBakedFiles) {
    const fs::path shipped = fs::path(QUORVANE_ASSETS_DIR);
    const fs::path copy = data / "assets";
    fs::copy(shipped, copy, fs::copy_options::recursive);
    int exitCode = -1;
    const std::string output =
        RunForOutput("--assets " + copy.string() + " bake scenes/Level1.json scenes/Level2.json", exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    for (const char* level : {"scenes/Level1.json", "scenes/Level2.json"}) {
        EXPECT_EQ(ReadFile(copy / level), ReadFile(shipped / level)) << level << " differs from a fresh bake";
    }
}

} // namespace
