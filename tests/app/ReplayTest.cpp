/*
 * Records runs of the game to a file, replays that file and expects the same run lines, the output
 * lines that begin with the level. Recording and replaying use separate data folders, so a replay
 * can't match by picking up progress the recorded run saved. Further tests alter the recording's
 * text or the command line and expect a message, with exit code 2 for a refusal and 0 for a
 * recording that could still be played.
 */
#include "platform/sdk/TempFolder.h"
#include "support/CommandRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Testing::RunQuorvane;

std::vector<std::string> Lines(const std::string& text, const std::string& starting) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 can match only at the start of the line, so this is a prefix test
        // that doesn't search the rest.
        if (line.rfind(starting, 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// A file that can't be opened gives an empty string, so a recording that was never written shows
// up in the caller's searches.
std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class ReplayTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so recordings and progress are never shared
    // between tests.
    Testing::TempFolder folder;

    std::string Recording() const { return (folder / "run.jsonl").string(); }
    // Records a headless run and returns its run lines.
    std::vector<std::string> Record(const std::string& arguments) {
        // Does nothing if the folder exists, so progress saved there earlier stays in place and
        // the recorded run starts from it.
        std::filesystem::create_directories(folder / "recorded");
        const Testing::CommandResult result =
            RunQuorvane("--headless " + arguments + " --record " + Recording() + " --data-dir " +
                            (folder / "recorded").string(),
                        false);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has one to
        // give.
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return Lines(result.output, "{\"level\":");
    }
    // Leaves the exit code to the caller, since some replays are meant to be refused. Callers that
    // look for a message pass true for withErrors.
    Testing::CommandResult Replay(const std::string& recording, bool withErrors = false) {
        std::filesystem::create_directories(folder / "replayed");
        return RunQuorvane(
            "--headless --replay " + recording + " --data-dir " + (folder / "replayed").string(), withErrors);
    }
};

struct RunCase {
    const char* name;
    const char* arguments;
    // Looked for in the first run line only, to show that the recorded run really ended the way
    // the case is named.
    const char* result;
};

class ReplayedRun : public ReplayTest, public ::testing::WithParamInterface<RunCase> {};

// The run lines carry each run's world state hash at its end: equal lines, equal runs.
TEST_P(ReplayedRun, GivesTheSameRunLinesAndStateHashes) {
    const std::vector<std::string> recorded = Record(GetParam().arguments);
    // Without a run line, two empty lists would compare equal below and the test would pass on
    // nothing.
    ASSERT_FALSE(recorded.empty());
    EXPECT_NE(recorded.front().find(GetParam().result), std::string::npos) << recorded.front();
    const Testing::CommandResult replayed = Replay(Recording());
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(Lines(replayed.output, "{\"level\":"), recorded);
}

// The last argument turns each case's name into the test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Runs, ReplayedRun,
    ::testing::Values(
        // Two runs: the win screen's tap starts the next level within the recording.
        RunCase{"WonByDragging", "--autoplay --levels 2 --level Level4 --seed 3", "\"result\":\"win\""},
        RunCase{"Lost", "--autoplay=idle --level Level4", "\"result\":\"lose\""},
        RunCase{"WonWithKeys", "--autoplay=keys --level Level4 --seed 1", "\"result\":\"win\""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ReplayTest, AKeysRunIsRecordedAsKeysAloneAndStartsFromTheRecordedProgress) {
    // A first run saves progress (level 2 is next); the recorded run starts from that file.
    std::filesystem::create_directories(folder / "recorded");
    // Uses the same folder as Record(), which is how the progress saved here reaches the recorded
    // run.
    ASSERT_EQ(
        RunQuorvane("--headless --autoplay --data-dir " + (folder / "recorded").string(), false).exitCode, 0);
    const std::vector<std::string> recorded = Record("--autoplay=keys");
    ASSERT_EQ(recorded.size(), 1u);
    // Shows that the saved progress was used. Without this check a replay starting at level 1
    // could agree with a recording that also started there.
    EXPECT_NE(recorded.front().find("\"level\":2"), std::string::npos) << recorded.front();
    const std::string text = Read(Recording());
    EXPECT_EQ(text.find("pointer_"), std::string::npos) << "Enter and the arrows only";
    EXPECT_NE(text.find("[\"key_down\",10,"), std::string::npos) << "Enter pressed a button";

    // With nothing saved in its own folder, the replay can only reach level 2 through the
    // recording.
    const Testing::CommandResult replayed = Replay(Recording()); // into a data folder with no progress
    EXPECT_EQ(Lines(replayed.output, "{\"level\":"), recorded);
}

struct RefusalCase {
    const char* name;
    // The key in the recording whose value the test changes.
    const char* field;
    const char* message;
};

class RefusedReplay : public ReplayTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedReplay, AnotherBuildOrOtherAssetsSaySoInsteadOfDiverging) {
    // The run lines aren't needed here, only the recording. Stopping at 120 frames keeps it short.
    Record("--autoplay=idle --level Level1 --frames 120");
    std::string text = Read(Recording());
    // Includes the opening quote of the value, so for "build" the search text is "build":" and its
    // end is where the value begins.
    const std::string field = std::string("\"") + GetParam().field + "\":\"";
    const std::size_t at = text.find(field);
    ASSERT_NE(at, std::string::npos) << text.substr(0, 300);
    // Inserting inside the quotes leaves valid JSON with a different value, so the refusal comes
    // from the comparison and not from a parse error.
    text.insert(at + field.size(), "other ");
    const std::string edited = (folder / "edited.jsonl").string();
    std::ofstream(edited) << text;

    const Testing::CommandResult replayed = Replay(edited, true);
    EXPECT_EQ(replayed.exitCode, 2) << replayed.output;
    EXPECT_NE(replayed.output.find(GetParam().message), std::string::npos) << replayed.output;
    // A refusal has to come before the first level, so not even one run line may appear.
    EXPECT_EQ(replayed.output.find("{\"level\":"), std::string::npos) << "nothing was played";
}

INSTANTIATE_TEST_SUITE_P(Fields, RefusedReplay,
                         ::testing::Values(RefusalCase{"Build", "build", "was recorded by another build"},
                                           RefusalCase{"Assets", "assets", "was recorded on other assets"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ReplayTest, ABrokenOrCutShortRecordingSaysWhereAndWhat) {
    Record("--autoplay=idle --level Level1 --frames 120");
    const std::string text = Read(Recording());
    std::vector<std::string> lines = Lines(text, "{");
    // Stops the test here if the recording is short, since a fixed index into the lines is written
    // further down.
    ASSERT_GT(lines.size(), 100u);

    // Cut short, as a crash leaves it: it plays what there is and says so.
    std::string cut;
    // Leaves out the last line: of four lines, 0 to 2 are kept. The message still has to count all
    // 120 frames, so the line removed is not one of them. Writing i + 1 also avoids subtracting
    // from an unsigned size.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        cut += lines[i] + "\n";
    }
    std::ofstream((folder / "cut.jsonl").string()) << cut;
    const Testing::CommandResult played = Replay((folder / "cut.jsonl").string(), true);
    EXPECT_EQ(played.exitCode, 0) << played.output;
    EXPECT_NE(played.output.find("cut short (a crash?) after 120 frames"), std::string::npos)
        << played.output;

    // A damaged line is refused by its number.
    lines[5] = "{\"t\":\"0x1p-6\",\"in\":[[\"jump\",1,2,3]]}";
    // Index 5 is the sixth line, hence the 6 in the expected message. All lines are written this
    // time, the last one included, so the damaged report is the only thing wrong.
    std::string broken;
    for (const std::string& line : lines) {
        broken += line + "\n";
    }
    std::ofstream((folder / "broken.jsonl").string()) << broken;
    const Testing::CommandResult refused = Replay((folder / "broken.jsonl").string(), true);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.output.find(
                  "broken.jsonl:6: the report [\"jump\",1,2,3] is not [kind, id, x, y] of a known kind"),
              std::string::npos)
        << refused.output;

    // No test step creates this file, so the replay must fail on opening it.
    const Testing::CommandResult missing = Replay((folder / "none.jsonl").string(), true);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("cannot read the recording"), std::string::npos) << missing.output;
}

// A window steps by the wall clock, a frame whenever it comes: the replay steps by the same readings.
TEST_F(ReplayTest, AWindowsRunReplaysTheSameHeadlessAndInTheWindow) {
    // Lets the windowed game run on a machine without a display or sound card: SDL draws offscreen
    // and plays to a dummy device. The leak check is turned off for these runs, and the user data
    // folder is moved into the temporary one.
    const std::string window =
        "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true "
        "LSAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME='" +
        folder.Path().string() + "'";
    std::filesystem::create_directories(folder / "recorded");
    // There is no --headless here, so the frames come at uneven times. That makes it the case
    // where a replay must take its time steps from the recording.
    const Testing::CommandResult recorded =
        RunQuorvane("--autoplay=idle --levels 1 --level Level4 --record " + Recording() + " --data-dir " +
                        (folder / "recorded").string(),
                    false, window);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const std::vector<std::string> runs = Lines(recorded.output, "{\"level\":");
    // Ensures there is a line to compare, as both replays below are measured against this list.
    ASSERT_EQ(runs.size(), 1u) << recorded.output;

    EXPECT_EQ(Lines(Replay(Recording()).output, "{\"level\":"), runs) << "headless";
    // A third data folder, so the windowed replay doesn't start from anything the headless one
    // saved.
    std::filesystem::create_directories(folder / "shown");
    // With a capture it steps as fast as it can instead of at the recorded pace.
    const std::string last = (folder / "last.png").string();
    const Testing::CommandResult shown = RunQuorvane("--replay " + Recording() + " --capture " + last +
                                                         " --data-dir " + (folder / "shown").string(),
                                                     false, window);
    EXPECT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_EQ(Lines(shown.output, "{\"level\":"), runs) << "in the window";
    EXPECT_TRUE(std::filesystem::exists(last));
}

// The named recording doesn't exist, yet the expected message is about the options. They must
// therefore be judged before the file is opened.
TEST_F(ReplayTest, AReplayTakesItsSeedLevelAndInputFromTheRecording) {
    const Testing::CommandResult result =
        RunQuorvane("--headless --replay x.jsonl --seed 4 --data-dir " + folder.Path().string());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find("--replay takes the seed, the level and the input from the recording"),
              std::string::npos)
        << result.output;
}

} // namespace
