#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "core/GameContext.h"
#include "core/GameViewModel.h"
#include "core/StatService.h"
#include "platform/core/Scene.h"
#include "platform/di/Container.h"
#include "platform/physics/PhysicsWorld.h"
#include "road/RoadPathService.h"
#include "truck/Joystick2.h"
#include "truck/TruckController.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// Every shipped level is won by a player who steers well and lost by one who does not: played
// headless in this process, with the test writing the truck's target lane where the joystick would.

namespace {
namespace fs = std::filesystem;
using namespace Quorvane;
using Platform::Vector3;

constexpr std::uint32_t GroundMask = 1u << 1;
// Deadly obstacles sit on the Obstacle layer, designers' lose colliders on Default.
constexpr std::uint32_t HazardMask = (1u << 0) | (1u << 6);
// Mud is a trigger on the Car layer: the truck's cruise control changes down in it and the horde
// catches the slow truck.
constexpr std::uint32_t SlowMask = 1u << 3;
// Road lanes -1, 0 and +1 put the truck's centre this far across: (road width 8 - truck width 2) / 2.
constexpr float LaneSpacing = 3.0f;
constexpr float GameSeconds = 150.0f;
constexpr float FrameTime = 1.0f / 60.0f;

struct Outcome {
    std::string result = "none"; // "win", "lose", or "none" when the run did not end
    std::string reason;
    float progress = 0.0f;
    bool boosted = false; // the truck took a speed boost on the way
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    return out << outcome.result << (outcome.reason.empty() ? "" : " (" + outcome.reason + ")")
               << " at progress " << outcome.progress;
}

using Steering = std::function<float(const TruckView& truck, const Services::RoadPathService& path)>;

std::vector<std::string> ShippedLevels() {
    std::ifstream file(std::string(QUORVANE_ASSETS_DIR) + "/build.json");
    const nlohmann::json build = nlohmann::json::parse(file);
    std::vector<std::string> levels;
    for (const nlohmann::json& scene : build["scenes"]) {
        if (scene["name"] != "Main") {
            levels.push_back(scene["name"].get<std::string>());
        }
    }
    return levels;
}

// What a careful player sees ahead: whether the truck fits along a lane between the path positions
// `from` and `to`: ground under both sides of the truck, nothing in the way and no mud.
bool LaneClear(const Services::RoadPathService& path, float lane, float from, float to) {
    Platform::PhysicsWorld& physics = Platform::PhysicsWorld::Current();
    for (float s = from; s <= to; s += 1.0f) {
        const Vector3 centre = path.WorldPosition(s, Services::Lane::Passing);
        for (const float side : {-1.2f, 0.0f, 1.2f}) {
            const Vector3 above = centre + Vector3(lane * LaneSpacing + side, 6.0f, 0.0f);
            if (side != 0.0f && !physics.Raycast(above, Platform::Math::Down, 12.0f, GroundMask)) {
                return false;
            }
            Platform::RaycastHit hit;
            if (physics.Raycast(above, Platform::Math::Down, 12.0f, HazardMask) ||
                physics.Raycast(above, Platform::Math::Down, hit, 12.0f, SlowMask,
                                Platform::PhysicsWorld::Triggers::Hit)) {
                return false;
            }
        }
    }
    return true;
}

// Keeps its lane while the road ahead is clear in it, and otherwise moves to the nearest lane that
// is clear far enough ahead, passing through the lanes in between.
class CarefulPlayer {
public:
    float operator()(const TruckView& truck, const Services::RoadPathService& path) {
        const float s = truck.SplinePosition();
        if (LaneClear(path, _lane, s, s + Ahead)) {
            return _lane;
        }
        std::optional<float> best;
        for (const float lane : {0.0f, -1.0f, 1.0f}) {
            if (!LaneClear(path, lane, s + Switch, s + Ahead)) {
                continue;
            }
            // Crossing a lane on the way needs it clear while the truck passes through it.
            const float between = (lane + _lane) * 0.5f;
            if (std::fabs(lane - _lane) > 1.5f &&
                !LaneClear(path, between, s + Switch * 0.5f, s + Switch * 1.5f)) {
                continue;
            }
            if (!best || std::fabs(lane - _lane) < std::fabs(*best - _lane)) {
                best = lane;
            }
        }
        if (best) {
            _lane = *best;
        }
        return _lane;
    }

private:
    static constexpr float Ahead = 45.0f;
    static constexpr float Switch = 12.0f;
    float _lane = 0.0f;
};

Outcome Play(const std::string& level, Steering steering) {
    const fs::path data = fs::temp_directory_path() / ("quorvane-content-" + std::to_string(::getpid()));
    fs::create_directories(data);
    CommandLine options;
    options.headless = true;
    options.dataDir = data.string();
    options.level = level;
    options.frameTime = FrameTime;
    Platform::ManualClock clock;
    Outcome outcome;
    {
        GameHost host(options, clock);
        std::string error;
        EXPECT_TRUE(host.Start(error)) << error;
        GameViewModel* game = nullptr;
        Platform::Subscription win;
        Platform::Subscription lose;
        for (int frame = 0; frame < static_cast<int>(GameSeconds / FrameTime) && outcome.result == "none";
             ++frame) {
            clock.Advance(FrameTime);
            host.Step();
            Platform::Container* container = host.Context().GetContainer();
            if (container == nullptr) {
                continue;
            }
            if (game == nullptr) {
                game = &container->Resolve<GameViewModel>();
                win = game->Win.Subscribe([&] { outcome.result = "win"; });
                lose = game->Lose.Subscribe([&] {
                    outcome.result = "lose";
                    outcome.reason = std::string(Platform::EnumName(game->LastFailReason()));
                });
            }
            for (std::size_t i = 0; i < host.GetEngine().Scenes().SceneCount(); ++i) {
                for (Platform::GameObject* root : host.GetEngine().Scenes().GetSceneAt(i).RootObjects()) {
                    if (auto* joystick = root->GetComponentInChildren<Joystick2>(true)) {
                        joystick->SetEnabled(false);
                    }
                }
            }
            const TruckView* truck = container->Resolve<Services::TruckService>().Truck();
            TruckController* controller = container->Resolve<Services::TruckService>().Controller();
            if (truck != nullptr && controller != nullptr) {
                outcome.boosted = outcome.boosted || truck->PositiveBoost();
                controller->SetPositionOnRoad(
                    steering(*truck, container->Resolve<Services::RoadPathService>()));
                // The last value drops once the truck falls: the bait slides back after it.
                outcome.progress =
                    std::max(outcome.progress, container->Resolve<Services::StatService>().LevelProgress());
            }
        }
    }
    fs::remove_all(data);
    return outcome;
}

Steering Hold(float lane) {
    return [lane](const TruckView&, const Services::RoadPathService&) { return lane; };
}

TEST(LevelContentTest, TheGamePlaysEveryLevelOfTheBuildListInItsOrder) {
    const std::vector<std::string> levels = ShippedLevels();
    EXPECT_GE(levels.size(), 10u);
    std::ifstream file(std::string(QUORVANE_ASSETS_DIR) + "/scenes/Main.json");
    const nlohmann::json main = nlohmann::json::parse(file);
    std::vector<std::string> played;
    for (const nlohmann::json& object : main["objects"]) {
        for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
            if (component["type"] == "LevelsService") {
                played = component["_levels"].get<std::vector<std::string>>();
            }
        }
    }
    EXPECT_EQ(played, levels);
}

// Counts a level scene's standing zombies (those outside a pack) and its packs.
void CountZombies(const nlohmann::json& object, bool inPack, int& standing, int& packs) {
    bool pack = inPack;
    for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
        if (component["type"] == "HordePack") {
            ++packs;
            pack = true;
        }
        if (component["type"] == "ZombieView" && !inPack) {
            ++standing;
        }
    }
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array())) {
        CountZombies(child, pack, standing, packs);
    }
}

TEST(LevelContentTest, EveryLevelFromTheSecondOnHasStandingZombiesAndAPack) {
    const std::vector<std::string> levels = ShippedLevels();
    for (std::size_t i = 1; i < levels.size(); ++i) {
        std::ifstream file(std::string(QUORVANE_ASSETS_DIR) + "/scenes/" + levels[i] + ".json");
        const nlohmann::json scene = nlohmann::json::parse(file);
        int standing = 0;
        int packs = 0;
        for (const nlohmann::json& object : scene["objects"]) {
            CountZombies(object, false, standing, packs);
        }
        EXPECT_GE(standing, 2) << levels[i];
        EXPECT_GE(packs, 1) << levels[i];
    }
}

// Counts the components of one type in a level scene.
int CountComponents(const nlohmann::json& object, const char* type) {
    int count = 0;
    for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
        count += component["type"] == type ? 1 : 0;
    }
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array())) {
        count += CountComponents(child, type);
    }
    return count;
}

// Levels 6 and 8 lay speed-boost pads across the road, which a careful player cannot miss, and
// crates on the verges that dissolve when hit.
TEST(LevelContentTest, LaterLevelsBoostTheTruckAndCarryDissolvingCrates) {
    for (const char* level : {"Level6", "Level8"}) {
        std::ifstream file(std::string(QUORVANE_ASSETS_DIR) + "/scenes/" + level + ".json");
        const nlohmann::json scene = nlohmann::json::parse(file);
        int crates = 0;
        for (const nlohmann::json& object : scene["objects"]) {
            crates += CountComponents(object, "DissolveHideOnCollision");
        }
        EXPECT_GE(crates, 2) << level;
        const Outcome outcome = Play(level, CarefulPlayer());
        EXPECT_EQ(outcome.result, "win") << level << ": " << outcome;
        EXPECT_TRUE(outcome.boosted) << level;
    }
}

// The game's own automatic player, steering through the joystick as a person does.
TEST(LevelContentTest, TheAutomaticPlayerWinsEveryLevelInARow) {
    const std::vector<std::string> levels = ShippedLevels();
    const fs::path data = fs::temp_directory_path() / ("quorvane-autoplay-" + std::to_string(::getpid()));
    fs::create_directories(data);
    CommandLine options;
    options.headless = true;
    options.dataDir = data.string();
    Platform::ManualClock clock;
    std::string lines;
    {
        GameHost host(options, clock);
        std::string error;
        ASSERT_TRUE(host.Start(error)) << error;
        char* buffer = nullptr;
        std::size_t size = 0;
        FILE* out = open_memstream(&buffer, &size);
        {
            AutoPlayer player(host.Context(), static_cast<int>(levels.size()), out);
            std::string playError;
            for (int frame = 0; frame < 60 * 60 * 45 && !player.Done(); ++frame) {
                clock.Advance(options.frameTime);
                host.Step();
                if (!player.Frame(playError)) {
                    break;
                }
            }
            EXPECT_EQ(playError, "");
        }
        std::fclose(out);
        lines.assign(buffer, size);
        std::free(buffer);
    }
    fs::remove_all(data);
    std::istringstream stream(lines);
    std::size_t index = 0;
    for (std::string line; std::getline(stream, line); ++index) {
        const nlohmann::json run = nlohmann::json::parse(line);
        ASSERT_LT(index, levels.size());
        EXPECT_EQ(run["scene"], levels[index]);
        EXPECT_EQ(run["result"], "win") << line;
    }
    EXPECT_EQ(index, levels.size());
}

TEST(LevelContentTest, ACarefulPlayerWinsEveryLevel) {
    for (const std::string& level : ShippedLevels()) {
        const Outcome outcome = Play(level, CarefulPlayer());
        EXPECT_EQ(outcome.result, "win") << level << ": " << outcome;
    }
}

TEST(LevelContentTest, APlayerWhoKeepsToOneSideLosesEveryLevel) {
    for (const std::string& level : ShippedLevels()) {
        for (const float lane : {-1.0f, 1.0f}) {
            const Outcome outcome = Play(level, Hold(lane));
            EXPECT_EQ(outcome.result, "lose") << level << " in lane " << lane << ": " << outcome;
        }
    }
}

// The first three levels are won without steering; from the fourth on the middle lane is blocked.
TEST(LevelContentTest, APlayerWhoNeverSteersWinsOnlyTheFirstThreeLevels) {
    const std::vector<std::string> levels = ShippedLevels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Outcome outcome = Play(levels[i], Hold(0.0f));
        EXPECT_EQ(outcome.result, i < 3 ? "win" : "lose") << levels[i] << ": " << outcome;
    }
}

} // namespace
