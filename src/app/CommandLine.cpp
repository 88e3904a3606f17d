#include "app/CommandLine.h"

#include <cstdlib>

#include <CLI/CLI.hpp>

namespace Quorvane {

std::optional<int> CommandLine::Parse(int argc, char** argv) {
    CLI::App app{"Quorvane: a pizza truck, a road and a horde"};
    app.add_flag("--version", version, "Print the version and exit");
    app.add_flag("--headless", headless, "Run the game loop without a window");
    app.add_option("--frames", frames, "Headless: stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--frame-time", frameTime, "Headless: seconds per frame (default 1/60)")
        ->check(CLI::Range(0.001f, 1.0f));
    app.add_option("--assets", assetsDir, "Folder of the game's assets (default: the build's)");
    app.add_option("--data-dir", dataDir, "Folder for the progress file and event log");
    app.add_option("--seed", seed, "Seed of the random generator");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return std::nullopt;
}

std::string CommandLine::ResolveAssetsDir() const {
    if (!assetsDir.empty()) {
        return assetsDir;
    }
    if (const char* fromEnvironment = std::getenv("QUORVANE_ASSETS_DIR"); fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
    return QUORVANE_ASSETS_DIR;
}

} // namespace Quorvane
