#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

namespace Quorvane {

std::optional<int> CommandLine::Parse(int argc, char** argv) {
    CLI::App app{"Quorvane: a pizza truck, a road and a horde"};
    app.add_flag("--version", version, "Print the version and exit");
    app.add_flag("--headless", headless, "Run the game loop without a window");
    app.add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--frame-time", frameTime, "Headless: seconds per frame (default 1/60)")
        ->check(CLI::Range(0.001f, 1.0f));
    app.add_option("--capture", capture,
                   "Window: write the last frame to this PNG file, stepping a fixed --frame-time per frame");
    app.add_option(
        "--capture-dir", captureDir,
        "Window with --autoplay: write start.png, midrun.png, win.png and lose.png into this folder, "
        "stepping a fixed --frame-time per frame");
    app.add_option("--assets", assetsDir, "Folder of the game's assets (default: the build's)");
    app.add_option("--data-dir", dataDir, "Folder for the progress file and event log");
    app.add_option("--seed", seed, "Seed of the random generator");
    app.add_option("--level", level, "Start from this level scene");
    app.add_option("--levels", levels, "Headless: play this many level runs, then exit")
        ->check(CLI::NonNegativeNumber);
    auto* autoplayOption = app.add_option("--autoplay", autoplayMode,
                                          "Let the automatic player play (--autoplay=idle never steers)");
    autoplayOption->expected(0, 1)->check(CLI::IsMember({"", "idle"}));
    CLI::App* bakeCommand = app.add_subcommand(
        "bake",
        "Assemble level scenes from authoring files (authoring/LevelN.json), or re-bake a scene's road path");
    bakeCommand->add_option("files", bakeFiles, "Authoring or scene files, relative to the assets folder")
        ->required();
    try {
        app.parse(argc, argv);
        bake = bakeCommand->parsed();
        autoplay = autoplayOption->count() > 0;
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return std::nullopt;
}

std::string CommandLine::ResolveAssetsDir() const {
    if (!assetsDir.empty()) {
        return assetsDir;
    }
    if (const char* fromEnvironment = std::getenv("QUORVANE_ASSETS_DIR");
        fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
    return QUORVANE_ASSETS_DIR;
}

} // namespace Quorvane
