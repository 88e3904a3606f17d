#include "app/Application.h"

#include "app/BakeCommand.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/LevelsReport.h"
#include "app/WindowRunner.h"

#include <cstdio>

namespace Quorvane {

int Application::Main(int argc, char** argv) {
    CommandLine options;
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
    if (options.headless) {
        return HeadlessRunner(options).Run();
    }
    return WindowRunner(options).Run();
}

} // namespace Quorvane
