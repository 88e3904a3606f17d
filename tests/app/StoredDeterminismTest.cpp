#include "support/CommandRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// Runs whose world state after each level is kept in the repository: every level of the automatic
// player, and a loss by collision (explosion, wreck) of the idle one.
const char* const Runs[] = {
    "--headless --autoplay --levels 10 --seed 1",
    "--headless --autoplay=idle --levels 1 --level Level8 --seed 1",
};

const char* const UpdateVariable = "QUORVANE_UPDATE_HASHES";

fs::path StoredFile() {
    return fs::path(QUORVANE_TESTDATA_DIR) / "determinism.json";
}

// One entry a level: where it was, how it ended, the hash of the world as it ended.
nlohmann::ordered_json Play(const std::string& arguments, const fs::path& data) {
    fs::remove_all(data);
    fs::create_directories(data);
    const Testing::CommandResult result =
        Testing::RunQuorvane(arguments + " --data-dir " + data.string(), false);
    EXPECT_EQ(result.exitCode, 0) << arguments << ":\n" << result.output;
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            continue;
        }
        const nlohmann::ordered_json run = nlohmann::ordered_json::parse(line);
        levels.push_back({{"level", run.at("level")},
                          {"scene", run.at("scene")},
                          {"result", run.at("result")},
                          {"state_hash", run.at("state_hash")}});
    }
    return levels;
}

// What differs between the stored and the played levels of one run, one line each.
std::string Differences(const std::string& arguments, const nlohmann::ordered_json& stored,
                        const nlohmann::ordered_json& played) {
    std::string text;
    const std::size_t count = std::max(stored.size(), played.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::string was = i < stored.size() ? stored[i].dump() : "(none)";
        const std::string now = i < played.size() ? played[i].dump() : "(none)";
        if (was != now) {
            text += "  " + arguments + ", run " + std::to_string(i + 1) + ":\n    stored " + was +
                    "\n    now    " + now + "\n";
        }
    }
    return text;
}

// The world after each level of a fixed run is what it was when the hashes were stored: a drift
// between commits (a physics change, a reordered update, a float computed another way) fails here,
// even though two runs of one build still agree with each other.
TEST(StoredDeterminismTest, EachLevelEndsInTheStoredWorldState) {
    const fs::path data = fs::temp_directory_path() / ("quorvane-hashes-" + std::to_string(::getpid()));
    nlohmann::ordered_json stored = nlohmann::ordered_json::object();
    if (std::ifstream in(StoredFile()); in) {
        stored = nlohmann::ordered_json::parse(in, nullptr, false);
        ASSERT_FALSE(stored.is_discarded()) << StoredFile() << " is not JSON; refresh it (see below)";
    }

    nlohmann::ordered_json played = nlohmann::ordered_json::object();
    std::string differences;
    for (const char* arguments : Runs) {
        played[arguments] = Play(arguments, data);
        const nlohmann::ordered_json& was =
            stored.contains(arguments) ? stored[arguments] : nlohmann::ordered_json::array();
        differences += Differences(arguments, was, played[arguments]);
    }
    fs::remove_all(data);
    if (differences.empty()) {
        return;
    }

    const char* update = std::getenv(UpdateVariable);
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(StoredFile()) << played.dump(2) << "\n";
        std::printf("%s: stored the new hashes in %s:\n%s", UpdateVariable, StoredFile().c_str(),
                    differences.c_str());
        return;
    }
    FAIL() << "The world state at the end of a level is not the stored one (" << StoredFile().string()
           << "):\n"
           << differences
           << "If your change is meant to alter the simulation (physics, the truck, the levels, the game "
              "flow), check that the results above are still the wins and losses they should be, then "
              "refresh the stored hashes and commit the file with your change:\n  "
           << UpdateVariable
           << "=1 ctest --test-dir build/ci -R StoredDeterminismTest\n"
              "If it is not meant to, compare the runs at two commits: each JSON line of\n  "
              "build/ci/src/quorvane <arguments above> --data-dir $(mktemp -d)\n"
              "carries the level's state_hash.";
}

} // namespace
