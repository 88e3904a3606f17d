/*
 * Runs the game as a command through RunQuorvane and judges it by its exit code and printed text.
 * Cases with broken assets build a TempAssets folder, write their own build list and scene into it
 * and pass it on the command line; other runs borrow only its data folder. Refused options must
 * fail with a message that names the problem, while automatic play must end by itself and print
 * one result per run.
 */
#include "support/CommandRun.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

using Testing::RunQuorvane;

// A temporary assets folder that lacks build.json and has an empty scenes folder, so a test that
// passes it as assets must write both the build list and the scene.
class TempAssets {
public:
    // The name joins the process id and the running test's name, so it can be made only inside a
    // test. Two objects alive in one test would share a folder; the loops below destroy each
    // before making the next.
    TempAssets()
        : _root(fs::temp_directory_path() /
                ("quorvane-app-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // The shipped settings and templates, so that each case fails at its own fault.
        fs::create_directories(_root);
        for (const char* shipped : {"physics.json", "settings.json", "templates", "materials", "tags"}) {
            fs::copy(fs::path(QUORVANE_ASSETS_DIR) / shipped, _root / shipped, fs::copy_options::recursive);
        }
        // Write does not create folders, so the one for the scenes must exist beforehand. The data
        // folder lies inside the same root and is removed with it.
        fs::create_directories(_root / "scenes");
        fs::create_directories(_root / "data");
    }
    ~TempAssets() { fs::remove_all(_root); }
    // Replaces a file that is already there. The path is relative to the root, such as
    // "scenes/Main.json".
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(_root / relative) << text;
    }
    std::string Path() const { return _root.string(); }
    std::string DataPath() const { return (_root / "data").string(); }

private:
    fs::path _root;
};

TEST(HeadlessCommandTest, VersionPrintsTheVersion) {
    const Testing::CommandResult result = RunQuorvane("--version");
    EXPECT_EQ(result.exitCode, 0);
    // The whole output is compared, so an extra line or a missing line end fails the test.
    EXPECT_EQ(result.output, std::string("quorvane ") + QUORVANE_VERSION + "\n");
}

TEST(HeadlessCommandTest, ShippedMainSceneRunsForFrames) {
    TempAssets data;
    const Testing::CommandResult result =
        RunQuorvane("--headless --frames 120 --data-dir " + data.DataPath());
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(HeadlessCommandTest, BrokenAssetsExitNonZeroWithTheLoadError) {
    struct Case {
        const char* name;
        const char* build;
        const char* scene;
        const char* expected;
    };
    // The scene text is written to scenes/Main.json in every case, even where the build list does
    // not name it; there the list itself is at fault and "{}" is just a filler.
    const Case cases[] = {
        {"invalid JSON", R"({"scenes":[{"name":"Main","path":"scenes/Main.json"}]})", "{\"objects\": [",
         "scenes/Main.json"},
        {"unknown component", R"({"scenes":[{"name":"Main","path":"scenes/Main.json"}]})",
         R"({"objects":[{"name":"A","components":[{"type":"NoSuchThing"}]}]})", "NoSuchThing"},
        {"no scenes", R"({"scenes":[]})", "{}", "build.json: /scenes"},
        {"path outside the assets", R"({"scenes":[{"name":"Main","path":"../outside.json"}]})", "{}",
         "outside.json"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so one case's files or saved data cannot affect the next.
        TempAssets assets;
        assets.Write("build.json", c.build);
        assets.Write("scenes/Main.json", c.scene);
        const Testing::CommandResult result = RunQuorvane("--headless --frames 5 --assets " + assets.Path() +
                                                          " --data-dir " + assets.DataPath());
        // Both checks are needed: the exit code shows the refusal, the text shows that it happened
        // for this case's reason.
        EXPECT_NE(result.exitCode, 0) << c.name;
        EXPECT_NE(result.output.find(c.expected), std::string::npos) << c.name << ": " << result.output;
    }
}

TEST(HeadlessCommandTest, UnknownOptionIsRefused) {
    const Testing::CommandResult result = RunQuorvane("--headless --no-such-option");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("no-such-option"), std::string::npos);
}

// Options that cannot work are refused before anything starts, each with what is wrong.
TEST(HeadlessCommandTest, RefusesWhatCannotWork) {
    // Each message is a fragment to be found in the output. The first frame-time row spells out
    // the allowed range and the others just the rejected value. "0.5s" begins with a number inside
    // the range, so trailing text must be refused too, and 2147483648 is one above the largest
    // signed 32-bit value.
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        // NaN passes a range check and then never advances the clock.
        {"--headless --frames 5 --frame-time nan",
         "--frame-time: 'nan' is not a number of seconds from 0.001 to 1"},
        {"--headless --frames 5 --frame-time inf", "'inf' is not a number of seconds"},
        {"--headless --frames 5 --frame-time 0", "'0' is not a number of seconds"},
        {"--headless --frames 5 --frame-time 1.5", "'1.5' is not a number of seconds"},
        {"--headless --frames 5 --frame-time 0.5s", "'0.5s' is not a number of seconds"},
        {"--headless --autoplay --levels 0", "--levels: '0' plays no run; give 1 or more"},
        {"--headless --autoplay --levels -2", "--levels: '-2' plays no run"},
        // Empty would silently mean the default: the home folder, the build's assets, the main scene.
        {"--headless --frames 5 --data-dir ''", "--data-dir: needs a value; leave the option out"},
        {"--headless --frames 5 --assets ''", "--assets: needs a value"},
        {"--headless --frames 5 --level ''", "--level: needs a value"},
        {"--capture ''", "--capture: needs a value"},
        {"--headless --frames 5 --seed 2147483648", "--seed"},
        {"--headless --frames 5 --seed seven", "--seed"},
        {"--headless", "--headless needs --frames N, --autoplay --levels N or --replay FILE"},
        {"--headless --record x.jsonl", "--headless needs --frames N"},
        {"--headless --capture-dir x --autoplay", "--capture-dir needs the window"},
    };
    for (const auto& c : cases) {
        // Adds the arguments to a failure, as the output alone may not tell which row it came
        // from.
        SCOPED_TRACE(c.arguments);
        const Testing::CommandResult result = RunQuorvane(c.arguments);
        EXPECT_NE(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

// What once ended at once, hung or could never tap a button now plays a run.
TEST(HeadlessCommandTest, AutoplayPlaysARunWithoutLevelsAndAtAnyAllowedFrameTime) {
    const struct {
        const char* arguments;
        const char* scene;
    } cases[] = {
        {"--headless --autoplay --level Level2", "\"scene\":\"Level2\""}, // the README's example
        {"--headless --autoplay", "\"scene\":\"Level1\""},
        // The player's waits count frames; at a second per frame they outlast a minute.
        {"--headless --autoplay=idle --frame-time 1", "\"scene\":\"Level1\""},
        {"--headless --autoplay=idle --frame-time 0.95", "\"scene\":\"Level1\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Used only for its data folder: each run begins without saved progress, and the assets
        // are not overridden.
        TempAssets data;
        const Testing::CommandResult result =
            RunQuorvane(std::string(c.arguments) + " --data-dir " + data.DataPath(), false);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        // Counts the result lines by their opening key. None would mean the run never finished,
        // two that the game went on to another run.
        std::size_t lines = 0;
        for (std::size_t at = result.output.find("{\"level\":"); at != std::string::npos;
             at = result.output.find("{\"level\":", at + 1)) {
            ++lines;
        }
        EXPECT_EQ(lines, 1u) << "one run, then the exit: " << result.output;
        EXPECT_NE(result.output.find(c.scene), std::string::npos) << result.output;
    }
}

// --seed lays out the road's bends and picks the automatic player's lane: another seed, another run.
TEST(HeadlessCommandTest, AnotherSeedGivesAnotherRun) {
    // Returns the output from the state hash to its end. If there is no hash the whole output is
    // returned, so the comparisons still have text to work on. The folder is new for each call,
    // leaving the seed as the only difference between runs.
    const auto hash = [](const std::string& seed) {
        TempAssets data;
        const Testing::CommandResult result = RunQuorvane(
            "--headless --autoplay --level Level4 --seed " + seed + " --data-dir " + data.DataPath(), false);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        const std::size_t at = result.output.find("\"state_hash\":");
        return at == std::string::npos ? result.output : result.output.substr(at);
    };
    const std::string zero = hash("0");
    EXPECT_NE(hash("1"), zero);
    EXPECT_NE(hash("-7"), zero);
    // Repeating seed 0 shows that the differences above come from the seed: runs that varied by
    // chance would pass the first two checks and fail this one.
    EXPECT_EQ(hash("0"), zero);
}

} // namespace
