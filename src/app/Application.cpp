/*
 * Turns the command line into one job and returns the process exit code. Version, bake and levels
 * report are tried in that order and return early, so the first one asked for wins and the checks
 * below them are skipped. Otherwise the game is played, headless or in a window, with input from a
 * recording if one is given. Option clashes and a recording that cannot be used end with code 2
 * before any runner is built.
 */
#include "app/Application.h"

#include "app/BakeCommand.h"
#include "app/BuildIdentity.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/InputReplay.h"
#include "app/LevelsReport.h"
#include "app/WindowRunner.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace Quorvane {

int Application::Main(int argc, char** argv) {
    CommandLine options;
    // A value means the program should stop here with that code; an empty result means carry on.
    if (const std::optional<int> exitCode = options.Parse(argc, argv)) {
        return *exitCode;
    }
    if (options.version) {
        std::printf("quorvane %s\n", QUORVANE_VERSION);
        return 0;
    }
    if (options.bake) {
        return BakeCommand(options.ResolveAssetsDir(), options.bakeFiles).Run();
    }
    if (options.levelsReport) {
        return LevelsReport({options.ResolveAssetsDir(), options.reportSeeds, options.reportFirstSeed,
                             options.reportLevels})
            .Run(stdout, stderr);
    }
    if (!options.captureDir.empty() && (options.headless || !options.autoplay)) {
        std::fprintf(stderr, "quorvane: --capture-dir needs the window and --autoplay (drop --headless)\n");
        return 2;
    }
    std::optional<InputReplay> replay;
    std::filesystem::path scratch;
    if (!options.replay.empty()) {
        if (!options.record.empty() || options.autoplay || options.seed || !options.level.empty()) {
            std::fprintf(stderr,
                         "quorvane: --replay takes the seed, the level and the input from the recording; "
                         "drop --record, --autoplay, --seed and --level\n");
            return 2;
        }
        std::string error;
        replay = InputReplay::Load(options.replay, BuildIdentity::OfThisBuild(),
                                   BuildIdentity::OfAssets(options.ResolveAssetsDir()), error);
        // Prepare is called only on a recording that loaded, and has to come before the runners,
        // which are built from the same options.
        if (!replay || !replay->Prepare(options, scratch, error)) {
            std::fprintf(stderr, "quorvane: %s\n", error.c_str());
            return 2;
        }
    }
    // Only the chosen runner is constructed. It is a temporary that dies at the end of this
    // statement, before the scratch directory is deleted, and it gets null when nothing is
    // replayed.
    const int code = options.headless ? HeadlessRunner(options, replay ? &*replay : nullptr).Run()
                                      : WindowRunner(options, replay ? &*replay : nullptr).Run();
    // Only a notice: the exit code stays the runner's.
    if (replay && replay->CutShort()) {
        std::fprintf(stderr,
                     "quorvane: the recording ends without its end line: the recorded session was cut "
                     "short (a crash?) after %zu frames\n",
                     replay->FrameCount());
    }
    if (!scratch.empty()) {
        // With an error code argument a failed delete does not throw, so leftover files cannot
        // change the result of the run.
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    return code;
}

} // namespace Quorvane
