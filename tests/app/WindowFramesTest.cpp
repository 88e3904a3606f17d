// The game in a real window (SDL's offscreen driver over EGL, and an X server under Xvfb), played
// by the automatic player through the screens' buttons: the frames it captures at the start
// screen, mid-run and on the win screen must show what a person would see there.
#include "support/CommandRun.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <sstream>
#include <stb_image.h>
#include <string>
#include <vector>

namespace Quorvane {
namespace {

namespace fs = std::filesystem;

struct Pixel {
    float r, g, b;
};

class Image {
public:
    explicit Image(const fs::path& path) {
        int channels = 0;
        _data.reset(stbi_load(path.string().c_str(), &_width, &_height, &channels, 3));
    }
    bool Loaded() const { return _data != nullptr; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    Pixel At(int x, int y) const {
        const unsigned char* p = _data.get() + (static_cast<std::size_t>(y) * _width + x) * 3;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // The share of pixels in rows [top, bottom) (fractions of the height) that pass the test.
    float Share(const std::function<bool(const Pixel&)>& test, float top = 0.0f, float bottom = 1.0f) const {
        const int from = static_cast<int>(top * _height);
        const int to = static_cast<int>(bottom * _height);
        long hits = 0;
        long all = 0;
        for (int y = from; y < to; ++y) {
            for (int x = 0; x < _width; ++x) {
                hits += test(At(x, y)) ? 1 : 0;
                ++all;
            }
        }
        return all > 0 ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
    }
    // Distinct colours at 4 bits per channel: a blank or cleared frame has one or two.
    int ColourCount() const {
        std::vector<bool> seen(4096, false);
        int count = 0;
        for (int y = 0; y < _height; ++y) {
            for (int x = 0; x < _width; ++x) {
                const Pixel p = At(x, y);
                const int key = (static_cast<int>(p.r * 15.0f) << 8) | (static_cast<int>(p.g * 15.0f) << 4) |
                                static_cast<int>(p.b * 15.0f);
                if (!seen[static_cast<std::size_t>(key)]) {
                    seen[static_cast<std::size_t>(key)] = true;
                    ++count;
                }
            }
        }
        return count;
    }

    // The smallest box holding every pixel that passes the test; empty (max below min) when none does.
    struct Box {
        int minX, minY, maxX, maxY;
        int Width() const { return maxX - minX + 1; }
        int Height() const { return maxY - minY + 1; }
    };
    Box Extent(const std::function<bool(const Pixel&)>& test) const {
        Box box{_width, _height, -1, -1};
        for (int y = 0; y < _height; ++y) {
            for (int x = 0; x < _width; ++x) {
                if (test(At(x, y))) {
                    box = {std::min(box.minX, x), std::min(box.minY, y), std::max(box.maxX, x),
                           std::max(box.maxY, y)};
                }
            }
        }
        return box;
    }

private:
    struct Free {
        void operator()(unsigned char* data) const { stbi_image_free(data); }
    };
    std::unique_ptr<unsigned char, Free> _data;
    int _width = 0;
    int _height = 0;
};

bool Near(const Pixel& p, float r, float g, float b, float tolerance = 0.12f) {
    return std::abs(p.r - r) < tolerance && std::abs(p.g - g) < tolerance && std::abs(p.b - b) < tolerance;
}
// The sky gradient: clearly blue.
bool Sky(const Pixel& p) {
    return p.b > 0.6f && p.b > p.r + 0.1f;
}
// The road: grey, neither dark nor white.
bool Road(const Pixel& p) {
    const float lum = (p.r + p.g + p.b) / 3.0f;
    return std::abs(p.r - p.g) < 0.08f && std::abs(p.g - p.b) < 0.08f && lum > 0.2f && lum < 0.75f;
}
// The first skin's grass: yellow-green, lit or in fog.
bool Grass(const Pixel& p) {
    return p.g > p.b + 0.2f && p.r > 0.72f * p.g && p.r < 0.95f * p.g;
}
// The screens' own colours (their backdrops in the main scene).
bool StartColour(const Pixel& p) {
    return Near(p, 0.98f, 0.73f, 0.20f);
}
bool WinColour(const Pixel& p) {
    return Near(p, 0.22f, 0.70f, 0.34f);
}

// Pizza-box cardboard, lit or in shade: brown, warmer than the road and far less yellow than the sign.
bool Cardboard(const Pixel& p) {
    return p.r > 0.4f && p.r > p.g + 0.1f && p.g > p.b + 0.08f && p.g - p.b < 0.35f;
}

struct Backend {
    const char* name;
    const char* prefix; // how the game is started
    const char* tool;   // a program that must be present for this backend
};

void PrintTo(const Backend& backend, std::ostream* out) {
    *out << backend.name;
}

class WindowFrames : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        std::random_device random;
        _folder = fs::temp_directory_path() / ("quorvane-frames-" + std::to_string(random()));
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    fs::path _folder;
};

TEST_P(WindowFrames, StartMidRunAndWinFramesShowTheirScreens) {
    const Backend& backend = GetParam();
    ASSERT_EQ(std::system((std::string("command -v ") + backend.tool + " >/dev/null").c_str()), 0)
        << backend.tool << " is missing: run scripts/setup-deps";
    const std::string data = (_folder / "data").string();
    const std::string frames = (_folder / "frames").string();
    const Testing::CommandResult run = Testing::RunQuorvane(
        "--autoplay --levels 1 --data-dir '" + data + "' --capture-dir '" + frames + "'", true,
        // Mesa's GL driver keeps allocations for the life of the process: not ours for a sanitizer
        // build's leak check (the headless runs of the other tests keep it).
        std::string("env SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true LSAN_OPTIONS=detect_leaks=0 ") +
            "XDG_DATA_HOME='" + data + "' " + backend.prefix);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"result\":\"win\""), std::string::npos) << run.output;

    struct Check {
        const char* frame;
        std::function<void(const Image&)> look;
    };
    const Check checks[] = {
        {"start.png",
         [](const Image& image) {
             EXPECT_GT(image.Share(StartColour), 0.15f) << "the start screen's colour";
         }},
        {"midrun.png",
         [](const Image& image) {
             EXPECT_GT(image.Share(Sky, 0.0f, 0.35f), 0.02f) << "sky above the horizon";
             EXPECT_GT(image.Share(Grass, 0.1f, 0.9f), 0.08f) << "ground beside the road";
             EXPECT_GT(image.Share(Road, 0.5f, 1.0f), 0.2f) << "road below the truck";
             EXPECT_LT(image.Share(StartColour) + image.Share(WinColour), 0.02f) << "no screen over the run";
             // By mid-run the first level's pickups have put boxes on the roof, just above the truck's
             // middle.
             EXPECT_GT(image.Share(Cardboard, 0.4f, 0.52f), 0.002f) << "the pizza stack on the truck's roof";
         }},
        {"win.png",
         [](const Image& image) { EXPECT_GT(image.Share(WinColour), 0.1f) << "the win screen's colour"; }},
    };
    for (const Check& check : checks) {
        SCOPED_TRACE(check.frame);
        const Image image(fs::path(frames) / check.frame);
        ASSERT_TRUE(image.Loaded()) << "no frame " << check.frame << "\n" << run.output;
        EXPECT_EQ(image.Width(), 720);
        EXPECT_EQ(image.Height(), 1280);
        EXPECT_GT(image.ColourCount(), 20) << "a blank frame";
        check.look(image);
    }
}

// Zombie skin: a clear green that neither the road, the sky nor the truck has, and bluer than the
// first skin's yellow-green grass and darker-leaved trees.
bool ZombieSkin(const Pixel& p) {
    return p.g > p.r + 0.15f && p.g > p.b + 0.15f && p.r > 0.5f * p.g && p.r < 0.7f * p.g;
}

// The second level's standing zombies have joined the horde by mid-run and chase the truck on screen.
TEST(WindowHordeFrames, MidRunOfALevelWithZombiesShowsTheHorde) {
    std::random_device random;
    const fs::path folder = fs::temp_directory_path() / ("quorvane-horde-frames-" + std::to_string(random()));
    const std::string data = (folder / "data").string();
    const std::string frames = (folder / "frames").string();
    const Testing::CommandResult run = Testing::RunQuorvane(
        "--autoplay --levels 1 --level Level2 --data-dir '" + data + "' --capture-dir '" + frames + "'", true,
        std::string("env SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true LSAN_OPTIONS=detect_leaks=0 ") +
            "XDG_DATA_HOME='" + data + "' SDL_VIDEODRIVER=offscreen");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Image image(fs::path(frames) / "midrun.png");
    ASSERT_TRUE(image.Loaded()) << run.output;
    EXPECT_GT(image.Share(ZombieSkin, 0.35f, 1.0f), 0.002f) << "zombies behind the truck";
    fs::remove_all(folder);
}

// The seventh level's mud slows a truck that never steers: under Xvfb the horde leaps onto it, and
// as it brakes zombies ride it (green skin in the band of the screen where the truck is).
TEST(WindowHordeFrames, ATruckCaughtInTheMudCarriesTheHorde) {
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null"), 0)
        << "xvfb-run is missing: run scripts/setup-deps";
    std::random_device random;
    const fs::path folder = fs::temp_directory_path() / ("quorvane-leap-frames-" + std::to_string(random()));
    const std::string data = (folder / "data").string();
    const std::string frames = (folder / "frames").string();
    const Testing::CommandResult run = Testing::RunQuorvane(
        "--autoplay=idle --levels 1 --level Level7 --data-dir '" + data + "' --capture-dir '" + frames + "'",
        true,
        std::string("env SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true LSAN_OPTIONS=detect_leaks=0 ") +
            "XDG_DATA_HOME='" + data + "' xvfb-run -a -s '-screen 0 1280x1280x24'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"reason\":\"Slow\""), std::string::npos) << run.output;
    const Image image(fs::path(frames) / "leap.png");
    ASSERT_TRUE(image.Loaded()) << run.output;
    EXPECT_GT(image.Share(Road, 0.5f, 1.0f), 0.2f) << "the road, not a screen";
    const float riders = image.Share(ZombieSkin, 0.38f, 0.55f);
    EXPECT_GT(riders, 0.005f) << "zombies on the truck"; // 0.015 when written
    fs::remove_all(folder);
}

// The debug screen's panel and the lose screen's card.
bool DebugPanel(const Pixel& p) {
    return Near(p, 0.06f, 0.07f, 0.10f, 0.05f);
}
bool LoseColour(const Pixel& p) {
    return Near(p, 0.84f, 0.22f, 0.20f);
}
// The reset button at the debug screen's foot.
bool ResetButton(const Pixel& p) {
    return Near(p, 0.95f, 0.80f, 0.78f, 0.06f);
}
bool White(const Pixel& p) {
    return p.r > 0.95f && p.g > 0.95f && p.b > 0.95f;
}

// The whole of a box lies inside the frame, clear of its edges by `margin` pixels: nothing cut off.
void ExpectWhole(const Image& image, const Image::Box& box, int margin, const char* what) {
    ASSERT_GE(box.maxX, box.minX) << what << " is not in the frame";
    EXPECT_GE(box.minX, margin) << what;
    EXPECT_GE(box.minY, margin) << what;
    EXPECT_LT(box.maxX, image.Width() - margin) << what;
    EXPECT_LT(box.maxY, image.Height() - margin) << what;
}

// Runs the window with these arguments and its own data folder under `folder`.
Testing::CommandResult RunWindow(const fs::path& folder, const std::string& arguments,
                                 const std::string& name, const char* display) {
    const std::string data = (folder / name).string();
    return Testing::RunQuorvane(arguments + " --data-dir '" + data + "'", true,
                                std::string("env SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true "
                                            "LSAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME='") +
                                    data + "' " + display);
}

class WindowFramesRun : public WindowFrames {
protected:
    Testing::CommandResult Run(const std::string& arguments, const std::string& name) {
        return RunWindow(_folder, arguments, name, GetParam().prefix);
    }
};

// F1 opens the debug screen over the start screen: its panel, its buttons and, at its foot, the
// progress reset.
TEST_P(WindowFramesRun, TheDebugScreenOpensWithF1) {
    const fs::path frame = _folder / "debug.png";
    const Testing::CommandResult run =
        Run("--press F1@1 --frames 60 --capture '" + frame.string() + "'", "data");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Image image(frame);
    ASSERT_TRUE(image.Loaded()) << run.output;
    EXPECT_EQ(image.Width(), 720);
    EXPECT_EQ(image.Height(), 1280);
    EXPECT_GT(image.Share(DebugPanel), 0.45f) << "the panel covers the screen";
    EXPECT_GT(image.Share(White, 0.08f, 0.3f), 0.1f) << "the level buttons below the title";
    EXPECT_GT(image.Share(ResetButton, 0.9f, 1.0f), 0.01f) << "the reset button at the foot";
    ExpectWhole(image, image.Extent(DebugPanel), 2, "the panel");
}

// A landscape window shows every screen whole: the start, win and lose cards, the HUD over the run,
// the pause screen and the debug screen, the canvas scaled down to fit the height.
// One display is enough here: the layout does not depend on it (and the runs are long).
TEST(WindowLandscapeFrames, ALandscapeWindowShowsEveryScreenWhole) {
    std::random_device random;
    const fs::path folder = fs::temp_directory_path() / ("quorvane-landscape-" + std::to_string(random()));
    const auto Run = [&folder](const std::string& arguments, const std::string& name) {
        return RunWindow(folder, arguments, name, "SDL_VIDEODRIVER=offscreen");
    };
    const std::string window = "--window 1280x720 ";
    const fs::path won = folder / "won";
    const fs::path lost = folder / "lost";
    const fs::path pause = folder / "pause.png";
    const fs::path debug = folder / "debug.png";
    // The four runs side by side: each is a process of its own.
    std::future<Testing::CommandResult> started[] = {
        std::async(std::launch::async, Run,
                   window + "--autoplay --levels 1 --capture-dir '" + won.string() + "'", "won"),
        std::async(std::launch::async, Run,
                   window + "--autoplay=idle --levels 1 --level Level7 --capture-dir '" + lost.string() + "'",
                   "lost"),
        std::async(std::launch::async, Run,
                   window + "--level Level1 --press P@150 --frames 180 --capture '" + pause.string() + "'",
                   "pause"),
        std::async(std::launch::async, Run,
                   window + "--press F1@1 --frames 60 --capture '" + debug.string() + "'", "debug"),
    };
    std::vector<Testing::CommandResult> runs;
    for (std::future<Testing::CommandResult>& run : started) {
        runs.push_back(run.get());
    }
    for (const Testing::CommandResult& run : runs) {
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    struct Check {
        fs::path frame;
        std::function<void(const Image&)> look;
    };
    const Check checks[] = {
        {won / "start.png",
         [](const Image& image) {
             const Image::Box card = image.Extent(StartColour);
             ExpectWhole(image, card, 20, "the start card");
             EXPECT_GT(card.Height(), image.Height() * 2 / 5) << "the card at its full height";
         }},
        {won / "midrun.png",
         [](const Image& image) {
             EXPECT_GT(image.Share(Road, 0.5f, 1.0f), 0.1f) << "the road";
             EXPECT_LT(image.Share(StartColour) + image.Share(WinColour), 0.02f) << "no screen over the run";
         }},
        {won / "win.png",
         [](const Image& image) { ExpectWhole(image, image.Extent(WinColour), 20, "the win card"); }},
        {lost / "lose.png",
         [](const Image& image) { ExpectWhole(image, image.Extent(LoseColour), 20, "the lose card"); }},
        {pause,
         [](const Image& image) {
             EXPECT_GT(image.Share(White), 0.03f) << "resume, restart and home";
             ExpectWhole(image, image.Extent(White), 20, "the pause screen's buttons");
         }},
        {debug,
         [](const Image& image) {
             ExpectWhole(image, image.Extent(DebugPanel), 2, "the debug panel");
             EXPECT_GT(image.Share(ResetButton, 0.85f, 1.0f), 0.005f) << "its foot is on screen";
         }},
    };
    for (const Check& check : checks) {
        SCOPED_TRACE(check.frame.filename().string());
        const Image image(check.frame);
        ASSERT_TRUE(image.Loaded()) << "no frame " << check.frame;
        EXPECT_EQ(image.Width(), 1280);
        EXPECT_EQ(image.Height(), 720);
        check.look(image);
    }
    fs::remove_all(folder);
}

// Closing the window (SDL turns the TERM signal into a close) exits cleanly and remembers the
// window's size: the first window is a portrait 9:16 one as tall as fits the display.
TEST(WindowClose, ClosingTheWindowExitsCleanlyAndRemembersItsSize) {
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null"), 0)
        << "xvfb-run is missing: run scripts/setup-deps";
    std::random_device random;
    const fs::path data = fs::temp_directory_path() / ("quorvane-close-" + std::to_string(random()));
    const std::string command =
        std::string(
            "env SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true LSAN_OPTIONS=detect_leaks=0 "
            "xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '\"$0\" --data-dir \"$1\" & p=$!; sleep 2; "
            "kill -TERM $p; wait $p' ") +
        QUORVANE_BINARY + " '" + data.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "a clean exit";
    std::ifstream file(data / "window.json");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("\"Width\": 518"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\"Height\": 921"), std::string::npos) << "90 % of 1024, at 9:16";
    EXPECT_NE(text.str().find("\"Fullscreen\": false"), std::string::npos);
    fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowFramesRun,
    testing::Values(Backend{"Offscreen", "SDL_VIDEODRIVER=offscreen", "env"},
                    Backend{"Xvfb", "xvfb-run -a -s '-screen 0 1280x1280x24'", "xvfb-run"}),
    [](const testing::TestParamInfo<Backend>& param) { return std::string(param.param.name); });

// The desert skin's sand and the snow skin's snow, lit or in shade.
bool Sand(const Pixel& p) {
    return p.r > 0.55f && p.r > p.g + 0.08f && p.g > p.b + 0.12f;
}
bool Snow(const Pixel& p) {
    return p.r > 0.78f && p.g > 0.8f && p.b > 0.84f && p.b - p.r < 0.12f;
}

// Each skin dresses the whole world: a run started with --skin shows its ground beside the road
// and none of the first skin's grass.
TEST(WindowSkinFrames, EachSkinShowsItsOwnGroundMidRun) {
    struct Case {
        const char* skin;
        bool (*ground)(const Pixel&);
    };
    const Case cases[] = {{"Meadow", Grass}, {"Desert", Sand}, {"Snow", Snow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        std::random_device random;
        const fs::path folder =
            fs::temp_directory_path() / ("quorvane-skin-frames-" + std::to_string(random()));
        const std::string data = (folder / "data").string();
        const std::string frames = (folder / "frames").string();
        const Testing::CommandResult run = Testing::RunQuorvane(
            std::string("--autoplay --levels 1 --skin ") + c.skin + " --data-dir '" + data +
                "' --capture-dir '" + frames + "'",
            true,
            std::string(
                "env SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true LSAN_OPTIONS=detect_leaks=0 ") +
                "XDG_DATA_HOME='" + data + "' SDL_VIDEODRIVER=offscreen");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Image image(fs::path(frames) / "midrun.png");
        ASSERT_TRUE(image.Loaded()) << run.output;
        EXPECT_GT(image.ColourCount(), 20) << "a blank frame";
        EXPECT_GT(image.Share(c.ground, 0.1f, 0.9f), 0.08f) << "the skin's ground beside the road";
        if (c.ground != Grass) {
            EXPECT_LT(image.Share(Grass, 0.1f, 0.9f), 0.01f) << "none of the first skin's grass";
        }
        fs::remove_all(folder);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowFrames,
    testing::Values(Backend{"Offscreen", "SDL_VIDEODRIVER=offscreen", "env"},
                    Backend{"Xvfb", "xvfb-run -a -s '-screen 0 1280x1280x24'", "xvfb-run"}),
    [](const testing::TestParamInfo<Backend>& param) { return std::string(param.param.name); });

} // namespace
} // namespace Quorvane
