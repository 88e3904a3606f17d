#include "support/CommandRun.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

using Testing::RunQuorvane;

class TempAssets {
public:
    TempAssets()
        : _root(fs::temp_directory_path() /
                ("quorvane-app-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(_root / "scenes");
        fs::create_directories(_root / "data");
        Write("physics.json", R"({"layers": {"Default": 0}})");
        Write("settings.json", "{}");
    }
    ~TempAssets() { fs::remove_all(_root); }
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(_root / relative) << text;
    }
    std::string Path() const { return _root.string(); }
    std::string DataPath() const { return (_root / "data").string(); }

private:
    fs::path _root;
};

TEST(HeadlessCommandTest, VersionPrintsTheVersion) {
    const Testing::CommandResult result = RunQuorvane("--version");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, std::string("quorvane ") + QUORVANE_VERSION + "\n");
}

TEST(HeadlessCommandTest, ShippedMainSceneRunsForFrames) {
    TempAssets data;
    const Testing::CommandResult result =
        RunQuorvane("--headless --frames 120 --data-dir " + data.DataPath());
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(HeadlessCommandTest, BrokenAssetsExitNonZeroWithTheLoadError) {
    struct Case {
        const char* name;
        const char* build;
        const char* scene;
        const char* expected;
    };
    const Case cases[] = {
        {"invalid JSON", R"({"scenes":[{"name":"Main","path":"scenes/Main.json"}]})", "{\"objects\": [",
         "scenes/Main.json"},
        {"unknown component", R"({"scenes":[{"name":"Main","path":"scenes/Main.json"}]})",
         R"({"objects":[{"name":"A","components":[{"type":"NoSuchThing"}]}]})", "NoSuchThing"},
        {"no scenes", R"({"scenes":[]})", "{}", "build.json: /scenes"},
        {"path outside the assets", R"({"scenes":[{"name":"Main","path":"../outside.json"}]})", "{}",
         "outside.json"},
    };
    for (const Case& c : cases) {
        TempAssets assets;
        assets.Write("build.json", c.build);
        assets.Write("scenes/Main.json", c.scene);
        const Testing::CommandResult result = RunQuorvane("--headless --frames 5 --assets " + assets.Path() +
                                                          " --data-dir " + assets.DataPath());
        EXPECT_NE(result.exitCode, 0) << c.name;
        EXPECT_NE(result.output.find(c.expected), std::string::npos) << c.name << ": " << result.output;
    }
}

TEST(HeadlessCommandTest, UnknownOptionIsRefused) {
    const Testing::CommandResult result = RunQuorvane("--headless --no-such-option");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("no-such-option"), std::string::npos);
}

} // namespace
