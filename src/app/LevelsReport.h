#pragma once

#include "app/LevelRun.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Quorvane {

// `quorvane levels-report`: plays every level of the build list with the steering player, the idle
// player (one run each, at the first seed) and the human-like player (one run per seed), and writes
// a Markdown table per level: the human-like win rate, its mean time, zombies slain and pizzas kept,
// and how its runs were lost; then the loss paths seen across the list. The same seeds give the same
// report, byte for byte.
class LevelsReport {
public:
    struct Options {
        std::string assetsDir;
        int seeds = 20;
        std::int32_t firstSeed = 1;
        // Empty: every level of the build list.
        std::vector<std::string> levels;
    };

    // What one level gave.
    struct Level {
        std::string name;
        LevelRun::Result steering;
        LevelRun::Result idle;
        std::vector<LevelRun::Result> human;
    };

    explicit LevelsReport(Options options) : _options(std::move(options)) {}

    // Plays and writes the report to `out`, a line per level played to `progress`. 0 when every
    // run ended; otherwise 1 with the message on standard error.
    int Run(std::FILE* out, std::FILE* progress);

    // The levels to play: the given ones, or every level of the build list. False with a message.
    bool LevelNames(std::vector<std::string>& names, std::string& error) const;
    bool PlayLevel(const std::string& name, Level& level, std::string& error) const;
    std::string Markdown(const std::vector<Level>& levels) const;

private:
    int Play(std::FILE* out, std::FILE* progress);

    Options _options;
};

} // namespace Quorvane
