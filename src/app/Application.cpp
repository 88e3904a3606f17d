#include "app/Application.h"

#include "app/BakeCommand.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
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
    if (options.headless) {
        return HeadlessRunner(options).Run();
    }
    return WindowRunner(options).Run();
}

} // namespace Quorvane
