#include "support/CommandRun.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Standard output only: the JSON lines of the runs.
std::string RunForOutput(const std::string& arguments, int& exitCode) {
    const Testing::CommandResult result = Testing::RunQuorvane(arguments, false);
    exitCode = result.exitCode;
    return result.output;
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
    const char* scenes[] = {"Level1", "Level2", "Level3"};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i]["level"], static_cast<int>(i) + 1);
        EXPECT_EQ(runs[i]["scene"], scenes[i]);
        EXPECT_EQ(runs[i]["result"], "win");
        EXPECT_TRUE(runs[i]["reason"].is_null());
        EXPECT_GT(runs[i]["time"].get<double>(), 10.0);
        EXPECT_GT(runs[i]["frames"].get<int>(), 600);
    }

    EXPECT_EQ(ReadFile(data / "user_context"), "{\n  \"CurrentLevel\": 3,\n  \"HapticEnabled\": true\n}");

    // Chunk events, per run: each chunk as the truck reaches it, by its name in the level scene.
    std::vector<std::string> calls;
    std::vector<std::vector<std::string>> chunks;
    int completed = 0;
    for (const nlohmann::json& event : JsonLines(ReadFile(data / "events.jsonl"))) {
        const std::string call = event["call"].get<std::string>();
        if (call == "level_completed") {
            const nlohmann::json extra = nlohmann::json::parse(event["extra"].get<std::string>());
            EXPECT_EQ(extra["complete_type"], "Normal");
        }
        if (call == "level_started") {
            chunks.emplace_back();
        }
        if (call == "chunk_started") {
            ASSERT_FALSE(chunks.empty());
            chunks.back().push_back(event["name"].get<std::string>());
            EXPECT_EQ(event["sequence"], static_cast<int>(chunks.back().size()));
            if (chunks.back().size() > 1) {
                continue;
            }
        }
        if (call == "chunk_completed") {
            ++completed;
            continue;
        }
        calls.push_back(call);
    }
    // The win screen comes after an interstitial (not shown headless); the last run ends at its win.
    const std::vector<std::string> expected{
        "initialise",    "level_started", "chunk_started",  "rate_app",        "level_completed",
        "interstitial",  "level_started", "chunk_started",  "level_completed", "interstitial",
        "level_started", "chunk_started", "level_completed"};
    EXPECT_EQ(calls, expected);
    ASSERT_EQ(chunks.size(), 3u);
    std::size_t started = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        std::ifstream file(std::string(QUORVANE_ASSETS_DIR) + "/scenes/" + scenes[i] + ".json");
        const nlohmann::json scene = nlohmann::json::parse(file);
        std::vector<std::string> names;
        for (const nlohmann::json& object : scene["objects"]) {
            if (object["name"] == "Level") {
                for (const nlohmann::json& chunk : object["children"]) {
                    names.push_back(chunk["name"].get<std::string>());
                }
            }
        }
        EXPECT_EQ(chunks[i], names) << scenes[i];
        started += chunks[i].size();
    }
    EXPECT_EQ(static_cast<std::size_t>(completed), started - chunks.size()) << "one per chunk left behind";
}

// A player who never steers loses every level from the fourth on, each for its own reason: on the
// fourth the jam in the middle lane and on the seventh the mud there slow the truck and the horde
// catches it.
TEST_F(PlayLevelsTest, IdlePlayerLosesTheLevelsWithHazards) {
    const std::pair<const char*, const char*> cases[] = {
        {"Level4", "Slow"},      {"Level5", "Fall"}, {"Level6", "Fall"},  {"Level7", "Slow"},
        {"Level8", "Collision"}, {"Level9", "Fall"}, {"Level10", "Fall"},
    };
    for (const auto& [level, reason] : cases) {
        fs::remove_all(data);
        fs::create_directories(data);
        int exitCode = -1;
        const std::string output =
            RunForOutput(std::string("--headless --autoplay=idle --levels 1 --level ") + level +
                             " --data-dir " + data.string(),
                         exitCode);
        ASSERT_EQ(exitCode, 0) << level << ": " << output;
        const std::vector<nlohmann::json> runs = JsonLines(output);
        ASSERT_EQ(runs.size(), 1u) << level;
        EXPECT_EQ(runs[0]["result"], "lose") << level;
        EXPECT_EQ(runs[0]["reason"], reason) << level;
        // One result, and it says where the truck left the road (a falling truck once dragged the
        // run's progress back to 0).
        std::vector<nlohmann::json> failed;
        for (const nlohmann::json& event : JsonLines(ReadFile(data / "events.jsonl"))) {
            if (event["call"] == "level_failed") {
                failed.push_back(nlohmann::json::parse(event["extra"].get<std::string>()));
            }
            EXPECT_NE(event["call"], "level_completed") << level;
        }
        ASSERT_EQ(failed.size(), 1u) << level;
        EXPECT_GT(failed[0]["level_percent"].get<double>(), 5.0) << level;
        EXPECT_LT(failed[0]["level_percent"].get<double>(), 100.0) << level;
    }
}

// A slow frame rate only slows the game down: the truck that holds the straight first level at 60
// frames a second holds it when many physics steps run between frames (from 0.2 s the steering bait
// once fell behind the hood and the truck drove off the road), and past the longest accepted frame.
TEST_F(PlayLevelsTest, IdlePlayerWinsTheStraightLevelAtAnyFrameTime) {
    const char* const frameTimes[] = {"0.0166667", "0.05", "0.2", "0.5", "1"};
    nlohmann::json pizzas;
    for (const char* frameTime : frameTimes) {
        fs::remove_all(data);
        fs::create_directories(data);
        int exitCode = -1;
        const std::string output =
            RunForOutput(std::string("--headless --autoplay=idle --levels 1 --frame-time ") + frameTime +
                             " --data-dir " + data.string(),
                         exitCode);
        ASSERT_EQ(exitCode, 0) << frameTime << ": " << output;
        const std::vector<nlohmann::json> runs = JsonLines(output);
        ASSERT_EQ(runs.size(), 1u) << frameTime << ": " << output;
        EXPECT_EQ(runs[0]["scene"], "Level1") << frameTime;
        EXPECT_EQ(runs[0]["result"], "win") << frameTime << ": " << output;
        if (pizzas.is_null()) {
            pizzas = runs[0]["pizzas"];
        }
        EXPECT_EQ(runs[0]["pizzas"], pizzas) << frameTime << ": the same pickups as at 60 frames a second";
    }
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

// A level that cannot be loaded ends headless play at once, naming the level and why; the runs
// before it are played and reported.
TEST_F(PlayLevelsTest, ALevelThatCannotBeLoadedEndsThePlayWithItsReason) {
    const struct {
        const char* name;
        const char* file;
        std::function<std::string(std::string)> plant;
        std::size_t runsBefore;
        const char* message;
    } cases[] = {
        {"unusable path", "scenes/Level2.json",
         [](std::string text) {
             const std::size_t at = text.find("\"_endpoint\": ");
             return text.replace(at, text.find(',', at) - at, "\"_endpoint\": 99999");
         },
         1,
         "Level 'Level2' could not be loaded: the road path on 'Path' is unusable: _startPoint 5 and "
         "_endpoint 99999"},
        {"damaged scene file", "scenes/Level1.json",
         [](std::string text) { return text.substr(0, text.size() / 2); }, 0,
         "Level 'Level1' could not be loaded: scenes/Level1.json: parse error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path assets = data / "assets";
        fs::remove_all(assets);
        fs::copy(fs::path(QUORVANE_ASSETS_DIR), assets, fs::copy_options::recursive);
        const std::string planted = c.plant(ReadFile(assets / c.file));
        std::ofstream(assets / c.file, std::ios::trunc) << planted;
        fs::remove_all(data / "progress");

        const Testing::CommandResult result =
            Testing::RunQuorvane("--headless --autoplay --levels 3 --seed 1 --assets " + assets.string() +
                                 " --data-dir " + (data / "progress").string());
        EXPECT_NE(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find("quorvane: " + std::string(c.message)), std::string::npos)
            << result.output;
        EXPECT_EQ(result.output.find("did not end"), std::string::npos) << "no wait for the run time-out";
        std::size_t runs = 0;
        std::istringstream lines(result.output);
        for (std::string line; std::getline(lines, line);) {
            runs += line.starts_with("{") ? 1 : 0;
        }
        EXPECT_EQ(runs, c.runsBefore) << result.output;
    }
}

TEST_F(PlayLevelsTest, UnknownLevelNameIsAnError) {
    int exitCode = -1;
    RunForOutput("--headless --autoplay --levels 1 --level NoSuchLevel --data-dir " + data.string(),
                 exitCode);
    EXPECT_NE(exitCode, 0);
}

// The shipped level files are what the bake tool makes of them: content and code cannot drift.
// Every level of the build list is assembled from its authoring file; a fresh assembly and a
// second bake of the result both give the shipped file byte for byte.
TEST_F(PlayLevelsTest, ShippedLevelsAreBakedFiles) {
    const fs::path shipped = fs::path(QUORVANE_ASSETS_DIR);
    const fs::path copy = data / "assets";
    fs::copy(shipped, copy, fs::copy_options::recursive);
    std::vector<std::string> scenes;
    std::string authoring;
    std::string levels;
    const nlohmann::json build = nlohmann::json::parse(ReadFile(shipped / "build.json"));
    for (const nlohmann::json& entry : build["scenes"]) {
        const std::string path = entry["path"].get<std::string>();
        if (entry["name"] == "Main") {
            continue;
        }
        const std::string source = "authoring/" + fs::path(path).filename().string();
        ASSERT_TRUE(fs::exists(shipped / source)) << path << " has no authoring file " << source;
        // The assembly starts from nothing: the old file must not leak into the new one.
        fs::remove(copy / path);
        scenes.push_back(path);
        authoring += " " + source;
        levels += " " + path;
    }
    ASSERT_GE(scenes.size(), 10u);

    int exitCode = -1;
    const Testing::CommandResult assembly =
        Testing::RunQuorvane("--assets " + copy.string() + " bake" + authoring);
    ASSERT_EQ(assembly.exitCode, 0) << assembly.output;
    EXPECT_EQ(assembly.output.find("note:"), std::string::npos)
        << "the shipped authoring files bake without a note:\n"
        << assembly.output;
    for (const std::string& scene : scenes) {
        EXPECT_EQ(ReadFile(copy / scene), ReadFile(shipped / scene))
            << scene << " differs from a fresh assembly";
    }

    std::string output = RunForOutput("--assets " + copy.string() + " bake" + levels, exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    for (const std::string& scene : scenes) {
        EXPECT_EQ(ReadFile(copy / scene), ReadFile(shipped / scene)) << scene << " changes when baked again";
    }
}

} // namespace
