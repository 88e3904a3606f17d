/*
 * Measures how hard the levels are by playing them with the automatic players and writes the
 * figures as a Markdown page. The level names are settled first against the build list, then every
 * level is played in turn, and the page is built from the collected results at the end. The first
 * error stops the work: it goes to stderr, the exit code is 1 and nothing is written to `out`.
 * While the runs go on, the log is narrowed to warnings and errors, and the earlier sink is put
 * back afterwards.
 */
#include "app/LevelsReport.h"

#include "app/HumanLikeHands.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

namespace Quorvane {

namespace {
// Every way a run can be lost, in the order the report lists them.
const char* const LossPaths[] = {"collision", "lose collider", "fall", "horde", "timer", "unknown"};

std::string Outcome(const LevelRun::Result& result) {
    return result.won ? fmt::format("win {:.1f} s", result.time)
                      : fmt::format("lose ({}) {:.1f} s", result.loss, result.time);
}

// "fall 3, horde 2", or "-" when nothing was lost.
std::string Losses(const std::vector<LevelRun::Result>& runs) {
    std::map<std::string, int> counts;
    for (const LevelRun::Result& run : runs) {
        if (!run.won) {
            ++counts[run.loss];
        }
    }
    std::string text;
    // Walking the fixed list rather than the map gives the report's order instead of the
    // alphabetical one. Paths without a loss are left out.
    for (const char* path : LossPaths) {
        if (const auto found = counts.find(path); found != counts.end()) {
            text += fmt::format("{}{} {}", text.empty() ? "" : ", ", path, found->second);
        }
    }
    return text.empty() ? "-" : text;
}
} // namespace

bool LevelsReport::LevelNames(std::vector<std::string>& names, std::string& error) const {
    Platform::AssetDatabase assets(_options.assetsDir);
    if (!assets.LoadBuildList(error)) {
        return false;
    }
    std::vector<std::string> shipped;
    for (const Platform::BuildEntry& entry : assets.BuildList()) {
        // Main is the scene the levels' launchers bring up, not a level to play.
        if (entry.name != "Main") {
            shipped.push_back(entry.name);
        }
    }
    // With no levels asked for, all the shipped ones are reported, in the build list's order.
    // Otherwise the order asked for is kept.
    if (_options.levels.empty()) {
        names = shipped;
        return true;
    }
    for (const std::string& name : _options.levels) {
        // Checked before anything is played, so a mistyped name fails at once and not after
        // minutes of runs.
        if (std::find(shipped.begin(), shipped.end(), name) == shipped.end()) {
            error =
                fmt::format("'{}' is not a level of build.json (Level1 to Level{})", name, shipped.size());
            return false;
        }
    }
    names = _options.levels;
    return true;
}

bool LevelsReport::PlayLevel(const std::string& name, Level& level, std::string& error) const {
    level.name = name;
    // Runs the level once and copies the result to `into`. On failure `into` keeps what it had and
    // `error` holds LevelRun's message.
    const auto play = [&](LevelRun::Player player, std::int32_t seed, LevelRun::Result& into) {
        std::optional<LevelRun::Result> result =
            LevelRun::Play(_options.assetsDir, name, player, seed, error);
        if (result) {
            into = *result;
        }
        return result.has_value();
    };
    // The first failure ends the level: the idle run is not started when the steering one gave no
    // result.
    if (!play(LevelRun::Player::Steering, _options.firstSeed, level.steering) ||
        !play(LevelRun::Player::Idle, _options.firstSeed, level.idle)) {
        return false;
    }
    level.human.resize(static_cast<std::size_t>(_options.seeds));
    for (int i = 0; i < _options.seeds; ++i) {
        // Seeds are consecutive and the same for each level, so levels are compared on equal
        // draws: first seed 5 with 3 seeds plays 5, 6 and 7.
        if (!play(LevelRun::Player::HumanLike, _options.firstSeed + i,
                  level.human[static_cast<std::size_t>(i)])) {
            return false;
        }
    }
    return true;
}

std::string LevelsReport::Markdown(const std::vector<Level>& levels) const {
    std::string text = "# Difficulty of the shipped levels\n\n";
    text += fmt::format(
        "Written by `quorvane levels-report --seeds {} --first-seed {}`: each level played headless by the "
        "steering automatic player and the idle one (seed {}), and by the human-like player once per "
        "seed {} to {}: AutoSteer's decisions through a finger that reacts {:.2f} to {:.2f} s late and "
        "aims off by a drift of {:.2f} to {:.2f} lane units a second (1 is half the road), both drawn from "
        "the seed. Times are seconds from "
        "the level's start to the win or the loss; the human-like columns are means over its runs.\n\n",
        _options.seeds, _options.firstSeed, _options.firstSeed, _options.firstSeed,
        _options.firstSeed + _options.seeds - 1, HumanLikeHands::MinReaction, HumanLikeHands::MaxReaction,
        HumanLikeHands::MinWaver, HumanLikeHands::MaxWaver);
    text += "| level | steering | idle | human-like wins | mean time | zombies slain | pizzas kept | "
            "human-like losses |\n";
    text += "|---|---|---|---:|---:|---:|---:|---|\n";
    // Filled while the table's rows are written and read only after the last one, for the list of
    // loss paths below the table.
    std::map<std::string, std::vector<std::string>> seen; // loss path: the levels it ended runs of
    for (const Level& level : levels) {
        int wins = 0;
        float time = 0.0f;
        float zombies = 0.0f;
        float pizzas = 0.0f;
        // Wins and losses both count towards the means, so a level lost early shows a short mean
        // time.
        for (const LevelRun::Result& run : level.human) {
            wins += run.won ? 1 : 0;
            time += run.time;
            zombies += static_cast<float>(run.zombiesSlain);
            pizzas += static_cast<float>(run.pizzas);
        }
        // At least 1, so a level without human-like runs gives zeros instead of a division by
        // zero. With 20 runs and 7 wins the share is 100 * 7 / 20 = 35 %.
        const float runs = static_cast<float>(std::max<std::size_t>(level.human.size(), 1));
        text += fmt::format("| {} | {} | {} | {:.0f} % | {:.1f} | {:.1f} | {:.1f} | {} |\n", level.name,
                            Outcome(level.steering), Outcome(level.idle),
                            100.0f * static_cast<float>(wins) / runs, time / runs, zombies / runs,
                            pizzas / runs, Losses(level.human));
        // The steering and idle runs join here, so a path can list a level whose human-like runs
        // never ended that way. The pointers stay valid because `level` is not changed meanwhile.
        std::vector<const LevelRun::Result*> all{&level.steering, &level.idle};
        for (const LevelRun::Result& run : level.human) {
            all.push_back(&run);
        }
        for (const LevelRun::Result* run : all) {
            // A win has an empty loss, so this makes an entry under "" that stays empty and is not
            // printed, as the loop below asks only for the listed paths.
            std::vector<std::string>& names = seen[run->loss];
            // A level's runs are handled together, so looking at the last name is enough to list
            // it once: three falls on Level4 add one "Level4" under "fall".
            if (!run->won && (names.empty() || names.back() != level.name)) {
                names.push_back(level.name);
            }
        }
    }
    text += "\nLoss paths across the list (any player):\n\n";
    for (const char* path : LossPaths) {
        const auto found = seen.find(path);
        const bool any = found != seen.end() && !found->second.empty();
        // The known paths are listed even with "none", to show that no run ended that way.
        // "unknown" is worth a line only when it happened.
        if (!any && std::string_view(path) == "unknown") {
            continue;
        }
        text +=
            fmt::format("- {}: {}\n", path, any ? fmt::format("{}", fmt::join(found->second, ", ")) : "none");
    }
    return text;
}

int LevelsReport::Run(std::FILE* out, std::FILE* progress) {
    // Hundreds of runs: only what goes wrong is worth a line.
    Platform::Log::Sink previous = Platform::Log::SetSink(
        [](Platform::LogLevel level, std::string_view message, const Platform::Object* context) {
            if (level == Platform::LogLevel::Warning || level == Platform::LogLevel::Error) {
                Platform::Log::WriteToStderr(level, message, context);
            }
        });
    const int result = Play(out, progress);
    Platform::Log::SetSink(std::move(previous));
    return result;
}

int LevelsReport::Play(std::FILE* out, std::FILE* progress) {
    std::vector<std::string> names;
    std::string error;
    if (!LevelNames(names, error)) {
        std::fprintf(stderr, "quorvane levels-report: %s\n", error.c_str());
        return 1;
    }
    // One slot for each name, at the same index, so the report keeps the order of `names`.
    std::vector<Level> levels(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!PlayLevel(names[i], levels[i], error)) {
            std::fprintf(stderr, "quorvane levels-report: %s\n", error.c_str());
            return 1;
        }
        // `progress` may be null, which plays the levels without these lines.
        if (progress != nullptr) {
            int wins = 0;
            for (const LevelRun::Result& run : levels[i].human) {
                wins += run.won ? 1 : 0;
            }
            std::fprintf(progress, "levels-report [%zu/%zu] %s: steering %s, idle %s, human-like %d of %d\n",
                         i + 1, names.size(), names[i].c_str(), Outcome(levels[i].steering).c_str(),
                         Outcome(levels[i].idle).c_str(), wins, _options.seeds);
            // The next level can take long, so the line is pushed out now instead of waiting in
            // the buffer.
            std::fflush(progress);
        }
    }
    // Reached only when every level gave its results, so a report is written whole or not at all.
    const std::string text = Markdown(levels);
    std::fputs(text.c_str(), out);
    return 0;
}

} // namespace Quorvane
