/*
 * Plays a level to its end inside a game host of its own, on a clock moved by hand and with a data
 * folder made for the run. Each turn of the loop advances the clock, steps the host and, once the
 * level's container exists, lets the chosen player act on the truck. The win and lose events fill
 * in the result, which stops the loop. What was seen of the truck and the horde along the way is
 * remembered, because the fail reason alone does not tell some losses apart.
 */
#include "app/LevelRun.h"

#include "app/AutoSteer.h"
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/HumanLikeHands.h"
#include "core/FailReason.h"
#include "core/GameContext.h"
#include "core/GameViewModel.h"
#include "core/StatService.h"
#include "horde/HordeService.h"
#include "platform/core/Clock.h"
#include "platform/di/Container.h"
#include "road/RoadPathService.h"
#include "road/RoadService.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

#include <filesystem>
#include <fmt/format.h>
#include <unistd.h>

namespace Quorvane {

namespace {
namespace fs = std::filesystem;

// Where a lost run's fail reason and what was seen on the way say it came from.
std::string LossPath(Services::FailReason reason, bool exploded, bool charged) {
    switch (reason) {
    case Services::FailReason::Collision:
        // Both endings carry the same fail reason, so the truck having been seen out of gear
        // decides: with `exploded` set it is "collision", without it "lose collider".
        return exploded ? "collision" : "lose collider";
    case Services::FailReason::Fall:
        return "fall";
    case Services::FailReason::Slow:
        // Slow covers two endings as well. The horde having charged at some time in the run makes
        // it "horde", otherwise the time ran out.
        return charged ? "horde" : "timer";
    default:
        return "unknown";
    }
}
} // namespace

const char* LevelRun::PlayerName(Player player) {
    switch (player) {
    case Player::Steering:
        return "steering";
    case Player::Idle:
        return "idle";
    case Player::HumanLike:
        return "human-like";
    }
    return "?";
}

std::optional<LevelRun::Result> LevelRun::Play(const std::string& assetsDir, const std::string& level,
                                               Player player, std::int32_t seed, std::string& error) {
    const fs::path data = fs::temp_directory_path() / fmt::format("quorvane-levels-report-{}", ::getpid());
    fs::create_directories(data);
    CommandLine options;
    options.headless = true;
    options.assetsDir = assetsDir;
    options.dataDir = data.string();
    options.level = level;
    options.seed = seed;
    Platform::ManualClock clock;
    std::optional<Result> result;
    {
        GameHost host(options, clock);
        if (!host.Start(error)) {
            return std::nullopt;
        }
        GameViewModel* game = nullptr;
        Services::StatService* stats = nullptr;
        Services::TruckService* trucks = nullptr;
        Services::HordeService* horde = nullptr;
        std::optional<AutoSteer> steering;
        std::optional<HumanLikeHands> human;
        // Declared after the host, so the subscriptions are dropped before the game they listen to
        // is destroyed.
        Platform::Subscription win;
        Platform::Subscription lose;
        bool exploded = false;
        bool charged = false;
        // Called from the win and lose events, which are subscribed only after `game` and `stats`
        // are set, so both pointers are valid here.
        const auto finish = [&](bool won) {
            Result ended;
            ended.won = won;
            if (!won) {
                ended.loss = LossPath(game->LastFailReason(), exploded, charged);
            }
            ended.time = stats->TimeSinceLevelStarted();
            ended.zombiesSlain = stats->ZombieSlain();
            ended.pizzas = stats->PizzaCount();
            result = ended;
        };
        // The limit is in game seconds, not real ones: a frame time of 0.02 s gives about 15000
        // frames. Frames spent waiting for the main scene count towards it.
        const auto frames = static_cast<int>(MaxGameSeconds / options.frameTime);
        for (int frame = 0; frame < frames && !result; ++frame) {
            clock.Advance(options.frameTime);
            host.Step();
            Platform::Container* container = host.Context().GetContainer();
            if (container == nullptr) {
                continue; // the level's launcher is still bringing the main scene
            }
            // Done once, on the first frame that has a container. The idle player gets neither
            // kind of hands, so nothing below touches the screen for it.
            if (game == nullptr) {
                game = &container->Resolve<GameViewModel>();
                stats = &container->Resolve<Services::StatService>();
                trucks = &container->Resolve<Services::TruckService>();
                horde = &container->Resolve<Services::HordeService>();
                win = game->Win.Subscribe([&] { finish(true); });
                lose = game->Lose.Subscribe([&] { finish(false); });
                auto& road = container->Resolve<Services::RoadPathService>();
                const float width = container->Resolve<Services::RoadService::Settings>().RoadWidth();
                if (player == Player::Steering) {
                    steering.emplace(road, width);
                } else if (player == Player::HumanLike) {
                    // Going through the unsigned 32-bit type keeps a negative seed from being
                    // sign-extended: -1 becomes 4294967295, not the largest 64-bit number.
                    human.emplace(road, width, static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)));
                }
            }
            const TruckView* truck = trucks->Truck();
            // An explosion (an obstacle, the charge) or a fall puts the truck out of gear at once; a
            // lose collider ends the run with the truck braking.
            exploded =
                exploded || (truck != nullptr && truck->TargetGears() == TruckView::GearsModeType::Neutral);
            charged = charged || horde->Charging();
            if (steering) {
                steering->Frame(truck);
            }
            if (human) {
                human->Frame(truck);
            }
        }
        // No result after the last frame means neither event came, so the caller gets none and
        // this message.
        if (!result) {
            error = fmt::format("{} played by the {} player (seed {}) did not end within {} s", level,
                                PlayerName(player), seed, MaxGameSeconds);
        }
    }
    // A folder that cannot be deleted does not spoil a finished run, so the error is dropped.
    std::error_code ignored;
    fs::remove_all(data, ignored);
    return result;
}

} // namespace Quorvane
