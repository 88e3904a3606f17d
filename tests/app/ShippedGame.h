#pragma once

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "platform/assets/SceneFileLoader.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Keyboard.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace Testing {

// The game as shipped, headless on a manual clock, with a data folder of its own per test: the
// main scene is loaded and has run three frames when a test begins.
class ShippedGame : public ::testing::Test {
protected:
    ShippedGame()
        : data(std::filesystem::temp_directory_path() /
               ("quorvane-shipped-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        options.headless = true;
        options.dataDir = data.string();
    }
    ~ShippedGame() override { std::filesystem::remove_all(data); }

    void SetUp() override {
        host.emplace(options, clock);
        std::string error;
        ASSERT_TRUE(host->Start(error)) << error;
        Step(3);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(options.frameTime);
            host->Step();
        }
    }
    // Steps until the condition holds; false after `seconds` of game frames.
    bool StepUntil(const std::function<bool()>& condition, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / options.frameTime); ++i) {
            if (condition()) {
                return true;
            }
            Step();
        }
        return condition();
    }
    // A key down for one frame, as the window hands it over (a keyboard must be present).
    void Press(Platform::Keyboard::Key key) {
        Platform::Keyboard::KeyDown(key);
        Step();
        Platform::Keyboard::KeyUp(key);
        Platform::Keyboard::NewFrame();
    }

    Platform::GameObject* Find(const std::string& path) {
        Platform::SceneManager& scenes = host->GetEngine().Scenes();
        for (std::size_t i = 0; i < scenes.SceneCount(); ++i) {
            if (Platform::GameObject* found =
                    Platform::SceneFileLoader::FindByPath(scenes.GetSceneAt(i).RootObjects(), path)) {
                return found;
            }
        }
        return nullptr;
    }

    Platform::ManualClock clock;
    Quorvane::CommandLine options;
    std::filesystem::path data;
    std::optional<Quorvane::GameHost> host;
};

} // namespace Testing
