#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "core/GameContext.h"
#include "platform/di/Container.h"
#include "platform/physics/PhysicsWorld.h"
#include "road/RoadPathService.h"
#include "road/RoadService.h"
#include "truck/BaitView.h"
#include "truck/TruckController.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using namespace Quorvane;

struct Outcome {
    std::string result;
    std::string reason;
    float progress = 0.0f;
};

// Plays one level headless in this process; `steer` is called after every frame with the truck.
Outcome Play(const std::string& level, const std::function<void(TruckView&, Services::RoadPathService&)>& steer) {
    const fs::path data = fs::temp_directory_path() / ("quorvane-content-" + std::to_string(::getpid()));
    fs::create_directories(data);
    CommandLine options;
    options.headless = true;
    options.dataDir = data.string();
    options.level = level;
    Platform::ManualClock clock;
    Outcome outcome;
    {
        GameHost host(options, clock);
        std::string error;
        EXPECT_TRUE(host.Start(error)) << error;
        char* buffer = nullptr;
        std::size_t size = 0;
        FILE* out = open_memstream(&buffer, &size);
        {
            AutoPlayer player(host.Context(), 1, out);
            for (int frame = 0; frame < 60 * 180 && !player.Done(); ++frame) {
                clock.Advance(options.frameTime);
                host.Step();
                player.Frame();
                Platform::Container* container = host.Context().GetContainer();
                if (container == nullptr) {
                    continue;
                }
                TruckView* truck = container->Resolve<Services::TruckService>().Truck();
                if (truck != nullptr && frame % 500 == 0) {
                    std::printf("width %.2f truck %.2f\n", container->Resolve<Services::RoadService::Settings>().RoadWidth(),
                                container->Resolve<Services::TruckService::Settings>().TruckWidth());
                }
                if (truck != nullptr) {
                    steer(*truck, container->Resolve<Services::RoadPathService>());
                }
            }
        }
        std::fclose(out);
        const std::string line(buffer, size);
        std::free(buffer);
        if (!line.empty()) {
            const nlohmann::json json = nlohmann::json::parse(line);
            outcome.result = json["result"].get<std::string>();
            outcome.reason = json["reason"].is_null() ? "" : json["reason"].get<std::string>();
        }
    }
    fs::remove_all(data);
    return outcome;
}

TEST(LevelContentTest, Measure) {
    float startZ = -1;
    Play("Level1", [&](TruckView& truck, Services::RoadPathService&) {
        const Platform::Vector3 p = truck.GetTransform().Position();
        if (startZ < 0 && truck.ForwardSpeed() > 18.0f) {
            startZ = p.z;
        }
        if (startZ >= 0) {
            truck.Controller()->SetPositionOnRoad(1.0f);
        }
        if (startZ >= 0 && p.z < startZ + 80) {
            std::printf("dz %.1f x %.2f speed %.1f lane %.2f target %.2f\n", p.z - startZ, p.x, truck.ForwardSpeed(),
                        truck.Controller()->RoadLane(), truck.Bait()->Target().x);
            std::printf("   bait %p ctl %p baitctl %p bait x %.2f active %d enabled %d\n", (void*)truck.Bait(), (void*)truck.Controller(),
                        (void*)truck.Bait()->Controller(), truck.Bait()->GetTransform().Position().x,
                        truck.Bait()->GetGameObject().ActiveInHierarchy(), truck.Bait()->Enabled());
            std::printf("   ctl truck %p truck %p\n", (void*)truck.Controller()->Truck(), (void*)&truck);
            std::printf("   child target x %.2f local %.2f\n", truck.Bait()->GetTransform().Find("Target")->Position().x, truck.Bait()->GetTransform().Find("Target")->LocalPosition().x);
        }
    });
}

} // namespace
