/*
 * Starts the real game host without a window on a data folder of its own and checks what the main
 * scene puts into the container. The first test resolves services, factories and settings,
 * comparing addresses to tell shared instances from fresh ones and scene components from copies.
 * The second starts a level, steps the host by hand and checks that the level's own launcher
 * removes itself. A host must have started before its container is used.
 */
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "camera/CameraService.h"
#include "core/GameContext.h"
#include "core/GameViewModel.h"
#include "core/LevelsService.h"
#include "core/MainSceneLauncher.h"
#include "core/SingleInstances.h"
#include "core/StatService.h"
#include "core/WinCommand.h"
#include "finish/PizzaService.h"
#include "horde/HordeService.h"
#include "horde/ZombieView.h"
#include "platform/core/Scene.h"
#include "platform/di/Container.h"
#include "road/RoadPathService.h"
#include "truck/DriftService.h"
#include "truck/DriftView.h"
#include "truck/TruckService.h"
#include "ui/GameView.h"
#include "ui/SettingsPresetService.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using namespace Quorvane;

class CompositionRootTest : public ::testing::Test {
protected:
    CompositionRootTest()
        : data(fs::temp_directory_path() /
               ("quorvane-root-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        options.headless = true;
        options.dataDir = data.string();
    }
    ~CompositionRootTest() override { fs::remove_all(data); }

    fs::path data;
    CommandLine options;
    Platform::ManualClock clock;
};

TEST_F(CompositionRootTest, TheShippedMainSceneInstallsEveryBinding) {
    GameHost host(options, clock);
    std::string error;
    ASSERT_TRUE(host.Start(error)) << error;
    // The container belongs to the running host, so this reference is good only while host lives.
    Platform::Container& container = *host.Context().GetContainer();

    // Single services: one shared instance, resolvable by their own class.
    EXPECT_EQ(&container.Resolve<GameViewModel>(), &container.Resolve<GameViewModel>());
    EXPECT_EQ(&container.Resolve<Services::StatService>(), &container.Resolve<Services::StatService>());
    EXPECT_EQ(&container.Resolve<Services::PizzaService>(), &container.Resolve<Services::PizzaService>());
    EXPECT_EQ(&container.Resolve<Services::DriftService>(), &container.Resolve<Services::DriftService>());
    // Asks only whether the factory is bound, without building a drift view.
    EXPECT_TRUE(container.HasBinding<DriftView::Factory>());

    // Scene services: bound to the main scene's very components and kept in SingleInstances.
    EXPECT_EQ(&container.Resolve<Services::LevelsService>(),
              &SingleInstances::Get<Services::LevelsService>());
    EXPECT_EQ(&container.Resolve<GameView>(), &SingleInstances::Get<GameView>());
    EXPECT_TRUE(SingleInstances::Have<Services::RoadPathService>());
    EXPECT_TRUE(SingleInstances::Have<Services::CameraService>());
    EXPECT_EQ(&container.Resolve<Services::HordeService>(), &SingleInstances::Get<Services::HordeService>());
    EXPECT_EQ(&container.Resolve<Services::SettingsPresetService>(),
              &SingleInstances::Get<Services::SettingsPresetService>());

    // Commands: a fresh one per request.
    auto& factory = container.Resolve<Platform::IFactory<Commands::WinCommand>>();
    const auto first = factory.Create();
    const auto second = factory.Create();
    // Both commands are still held here; had the first been freed, the second could have been
    // given the same address.
    EXPECT_NE(first.get(), second.get());

    // Every settings record, including the horde, pizza and zombie ones, from settings.json.
    EXPECT_NE(container.Resolve<Services::TruckService::Settings>().Template(), nullptr);
    EXPECT_EQ(container.Resolve<Services::HordeService::Settings>().MaxHordeSize(), 80);
    EXPECT_FLOAT_EQ(container.Resolve<Services::PizzaService::Settings>().ConnectDistance(), 0.4f);
    EXPECT_NE(container.Resolve<Services::PizzaService::Settings>().Template(), nullptr);
    EXPECT_FLOAT_EQ(container.Resolve<ZombieView::Settings>().MinRadius(), 0.35f);
    EXPECT_EQ(container.Resolve<Services::SettingsPresetService::Settings>().MovementPresets().size(), 3u);
}

TEST_F(CompositionRootTest, LevelScenesLoadedInANormalRunRemoveTheirLauncher) {
    GameHost host(options, clock);
    std::string error;
    ASSERT_TRUE(host.Start(error)) << error;
    // Clears the flag that host.Start may have left set, so that the last check can succeed only
    // through a launcher that became active after this point.
    MainSceneLauncher::SetActiveForTests(false);
    auto& game = host.Context().GetContainer()->Resolve<GameViewModel>();
    game.StartCurrentLevel();
    // The level is not expected to be there as soon as the call returns: the host needs steps to
    // load it and to carry out the launcher's removal. The clock is moved before each step because
    // it does not advance by itself.
    for (int frame = 0; frame < 10; ++frame) {
        clock.Advance(1.0 / 60.0);
        host.Step();
    }
    // A fresh data folder holds no progress, so the current level is the first one.
    Platform::Scene* level = host.GetEngine().Scenes().GetSceneByName("Level1");
    ASSERT_NE(level, nullptr);
    for (Platform::GameObject* root : level->RootObjects()) {
        EXPECT_EQ(root->GetComponent<MainSceneLauncher>(), nullptr) << "the launcher destroys itself";
    }
    EXPECT_TRUE(MainSceneLauncher::Active()) << "but it was active once";
}

} // namespace
