/*
 * Turns the program's arguments into CommandLine's fields and answers later questions from them.
 * Parse binds options to the fields, so one that is not given leaves its default in place.
 * Validators check values while CLI11 parses, and window sizes and key presses, which arrive as
 * text, are converted by the same helpers once parsing has succeeded. The presses collected there
 * are what PressKeys goes through for a frame, and ResolveAssetsDir falls back from the option to
 * the environment and then to the build's own folder.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>

namespace Quorvane {

namespace {

// Both bounds are inclusive, in seconds; the check and its error message share them.
constexpr float MinFrameTime = 0.001f;
constexpr float MaxFrameTime = 1.0f;

// An empty value would silently mean the default (the home folder, the build's assets).
const CLI::Validator NotEmpty(
    [](const std::string& value) {
        return value.empty() ? std::string("needs a value; leave the option out to use the default")
                             : std::string();
    },
    "");

// NaN passes any range check and then never advances the clock.
const CLI::Validator FrameTimeSeconds(
    [](const std::string& value) {
        char* end = nullptr;
        const float seconds = std::strtof(value.c_str(), &end);
        // The end pointer catches text with no number at all and text with something after it, so
        // 0.02 passes while 0.02s is refused.
        if (end == value.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds < MinFrameTime ||
            seconds > MaxFrameTime) {
            return fmt::format("'{}' is not a number of seconds from {} to {}", value, MinFrameTime,
                               MaxFrameTime);
        }
        return std::string();
    },
    "");

const CLI::Validator AtLeastOneRun(
    [](const std::string& value) {
        char* end = nullptr;
        // The whole text must be a decimal number: 3 passes, while 0, -1, 3x and an empty value
        // get the message.
        const long runs = std::strtol(value.c_str(), &end, 10);
        return end != value.c_str() && *end == '\0' && runs >= 1
                   ? std::string()
                   : fmt::format("'{}' plays no run; give 1 or more", value);
    },
    ">= 1");

// "WIDTHxHEIGHT" in points, each from 100 to 10000.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& value) {
    int width = 0;
    int height = 0;
    char x = 0;
    char rest = 0;
    // Exactly three conversions mean number, letter, number and nothing after them. 1280x720 gives
    // 3, 1280x gives 2, and 1280x720p gives 4 because the last %c picks up the p; the latter two
    // are refused.
    if (std::sscanf(value.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || (x != 'x' && x != 'X') ||
        width < 100 || height < 100 || width > 10000 || height > 10000) {
        return std::nullopt;
    }
    return std::pair{width, height};
}

const CLI::Validator WindowSize(
    [](const std::string& value) {
        return ParseWindowSize(value) ? std::string()
                                      : fmt::format("'{}' is no window size; give WIDTHxHEIGHT in points, "
                                                    "each 100 to 10000, e.g. 1280x720",
                                                    value);
    },
    "WIDTHxHEIGHT");

// "KEY@FRAME": a key by its name and a frame from 0.
std::optional<CommandLine::KeyPress> ParseKeyPress(const std::string& value) {
    // Splits at the first @: F1@60 gives the key name F1 and the frame text 60. Without an @ there
    // is no press.
    const std::size_t at = value.find('@');
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<Platform::Keyboard::Key> key =
        Platform::EnumParse<Platform::Keyboard::Key>(std::string_view(value).substr(0, at));
    char* end = nullptr;
    const std::string frameText = value.substr(at + 1);
    const long frame = std::strtol(frameText.c_str(), &end, 10);
    // An empty frame text has to be refused by itself, since strtol then leaves end on the
    // terminator just as it does after a complete number. The upper limit keeps the later cast to
    // int in range.
    if (!key || frameText.empty() || *end != '\0' || frame < 0 || frame > 1'000'000'000) {
        return std::nullopt;
    }
    return CommandLine::KeyPress{*key, static_cast<int>(frame)};
}

// Builds the list for the error message from the enum's own entries, so a key added to the enum
// shows up there without a change here.
std::string KeyNames() {
    std::string names;
    for (const Platform::EnumEntry& entry : Platform::EnumInfo<Platform::Keyboard::Key>::entries) {
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    }
    return names;
}

const CLI::Validator KeyAtFrame(
    [](const std::string& value) {
        // Used here just to accept or refuse the text; Parse calls the same helper again to get
        // the value.
        return ParseKeyPress(value)
                   ? std::string()
                   : fmt::format("'{}' is no key press; give KEY@FRAME, e.g. F1@1, with KEY one "
                                 "of {} and FRAME a frame number from 0",
                                 value, KeyNames());
    },
    "KEY@FRAME");

} // namespace

// Declares the options, parses, then derives the fields that CLI11 cannot fill directly. An empty
// result means the program should go on; a number is the exit code to leave with.
std::optional<int> CommandLine::Parse(int argc, char** argv) {
    CLI::App app{"Quorvane: a pizza truck, a road and a horde"};
    app.add_flag("--version", version, "Print the version and exit");
    app.add_flag("--headless", headless, "Run the game loop without a window");
    // Zero is let through because it stands for no frame limit.
    app.add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--frame-time", frameTime,
                   "Headless (and window captures): seconds per frame, 0.001 to 1 (default 1/60)")
        ->check(FrameTimeSeconds);
    app.add_option("--capture", capture,
                   "Window: write the last frame to this PNG file, stepping a fixed --frame-time per frame")
        ->check(NotEmpty);
    app.add_option("--capture-dir", captureDir,
                   "Window with --autoplay: write start.png, midrun.png, leap.png, win.png and lose.png into "
                   "this folder, "
                   "stepping a fixed --frame-time per frame")
        ->check(NotEmpty);
    // Receives the raw text; it becomes windowSize after parsing, and staying empty means that the
    // option was not given.
    std::string window;
    app.add_option("--window", window,
                   "Window: open at this size in points (e.g. 1280x720) instead of the size it had last time")
        ->check(WindowSize);
    // Raw KEY@FRAME texts, one per press, converted into presses after parsing.
    std::vector<std::string> pressed;
    app.add_option("--press", pressed,
                   "Press a key at a frame, as a person would, e.g. --press F1@1 opens the debug "
                   "screen, --headless --press M@60 mutes (repeatable)")
        ->check(KeyAtFrame);
    app.add_option("--assets", assetsDir, "Folder of the game's assets (default: the build's)")
        ->check(NotEmpty);
    app.add_option("--data-dir", dataDir,
                   "Folder for the progress file and event log (default: QUORVANE_DATA_DIR, else "
                   "$XDG_DATA_HOME/Quorvane/Quorvane)")
        ->check(NotEmpty);
    app.add_option(
        "--seed", seed,
        "Seed of every random draw (default 0): the road's bends (each level is laid out from seed + "
        "its number), the horde's draws and the automatic player's choice of lane. The same seed gives "
        "the same run. Baked level scenes keep their chunks (bake uses the authoring file's seed).");
    app.add_option("--level", level, "Start from this level scene")->check(NotEmpty);
    app.add_option("--skin", skin, "Wear this skin of settings.json's _skinsSettings (default: the first)")
        ->check(NotEmpty);
    // The option's handle is kept so that a run count given by the user can be told from the
    // default after parsing.
    auto* levelsOption =
        app.add_option(
               "--levels", levels,
               "With --autoplay: finished runs to play, then exit (headless default 1; the window plays "
               "on until closed)")
            ->check(AtLeastOneRun);
    auto* autoplayOption =
        app.add_option("--autoplay", autoplayMode,
                       "Let the automatic player play (--autoplay=idle never steers, --autoplay=keys plays "
                       "with the keyboard alone)");
    // Taking zero or one value allows a bare --autoplay, which leaves the mode empty; that is why
    // the empty string is among the accepted members.
    autoplayOption->expected(0, 1)->check(CLI::IsMember({"", "idle", "keys"}));
    app.add_option("--record", record,
                   "Write every frame's pointer, touch and key input, with the build, the seed and the saved "
                   "progress, to this file: a replay of the run (attach it to a bug report)")
        ->check(NotEmpty);
    app.add_option("--replay", replay,
                   "Play a recording back, headless or in the window: the same run, run lines and state hash "
                   "(its seed, level and progress come from the recording)")
        ->check(NotEmpty);
    app.add_flag("--audio", audio,
                 "Headless: play sound through the audio device that SDL_AUDIODRIVER names (disk writes it "
                 "to SDL_DISKAUDIOFILE); the run then keeps the device's pace");
    CLI::App* bakeCommand = app.add_subcommand(
        "bake",
        "Assemble level scenes from authoring files (authoring/LevelN.json), or re-bake a scene's road path");
    // Required applies within the subcommand: bake without a file is an error, while a plain start
    // of the game needs none.
    bakeCommand->add_option("files", bakeFiles, "Authoring or scene files, relative to the assets folder")
        ->required();
    CLI::App* reportCommand = app.add_subcommand(
        "levels-report", "Play every level with the steering, idle and human-like automatic players and "
                         "write the difficulty table (Markdown) to standard output");
    reportCommand->add_option("--seeds", reportSeeds, "Human-like runs per level, one per seed (default 20)")
        ->check(CLI::PositiveNumber);
    // There is no range check, so zero and negative seeds are accepted, unlike the run count
    // above, which must be positive.
    reportCommand->add_option(
        "--first-seed", reportFirstSeed,
        "Seed of the steering and idle runs and of the first human-like run (default 1)");
    reportCommand->add_option("--only", reportLevels, "Play only these levels (names of build.json)");
    try {
        app.parse(argc, argv);
        // The subcommands set no field by themselves; whether they appeared on the command line is
        // asked here.
        bake = bakeCommand->parsed();
        levelsReport = reportCommand->parsed();
        if (!window.empty()) {
            windowSize = ParseWindowSize(window);
        }
        for (const std::string& press : pressed) {
            // The option's check has already run this conversion on the same text, so the optional
            // holds a value when it is dereferenced.
            presses.push_back(*ParseKeyPress(press));
        }
        // The mode text cannot show whether the option was given, since a bare --autoplay leaves
        // it empty, so the occurrences are counted instead.
        autoplay = autoplayOption->count() > 0;
        if (headless && autoplay && levelsOption->count() == 0) {
            levels = 1; // headless play that played nothing would end at once, having done nothing
        }
    } catch (const CLI::ParseError& e) {
        // Help requests arrive as a ParseError too. CLI11's exit prints the help or the error
        // message and returns the matching code, which is 0 for help.
        return app.exit(e);
    }
    return std::nullopt;
}

// The first source that is set wins: --assets, then the environment variable, then the path
// compiled into the build.
std::string CommandLine::ResolveAssetsDir() const {
    if (!assetsDir.empty()) {
        return assetsDir;
    }
    // A variable that exists but is empty counts as unset, so the compiled path is used instead.
    if (const char* fromEnvironment = std::getenv("QUORVANE_ASSETS_DIR");
        fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
    return QUORVANE_ASSETS_DIR;
}

// Called with down true and later with down false for the same frame, so that a key is released
// again. Several presses may share a frame; they are sent in command-line order.
void CommandLine::PressKeys(int frame, bool down) const {
    for (const KeyPress& press : presses) {
        if (press.frame == frame) {
            if (down) {
                Platform::Keyboard::KeyDown(press.key);
            } else {
                Platform::Keyboard::KeyUp(press.key);
            }
        }
    }
}

} // namespace Quorvane
