/*
 * Opens advertisements through a DesktopSdk with fixed outcomes and lengths, then checks what an
 * AdOverlay shows, which taps it takes and what it paints. The fixture registers the SDK as an
 * engine module, so an advertisement's time passes as the test world runs. SDK and overlay are
 * tied by reference: a tap on the overlay ends the advertisement in the SDK, whose callback the
 * tests watch.
 */
#include "app/AdOverlay.h"

#include "platform/input/Screen.h"
#include "platform/sdk/DesktopSdk.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiRenderer.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <imgui.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using namespace Quorvane;

class AdOverlayTest : public ::testing::Test {
protected:
    AdOverlayTest() : folder(fs::temp_directory_path() / ("quorvane-ads-" + std::to_string(::getpid()))) {
        fs::create_directories(folder);
    }
    ~AdOverlayTest() override {
        // Members are destroyed in reverse order, so sdk goes before world. Removing the module
        // here keeps the engine from holding one that is already gone.
        world.GetEngine().RemoveModule(sdk);
        fs::remove_all(folder);
    }
    void SetUp() override {
        world.GetEngine().AddModule(sdk);
        sdk.SetAdSettings({.rewardedGranted = true,
                           .rewardedSeconds = 3.0f,
                           .interstitialShown = true,
                           .interstitialSeconds = 3.0f});
        world.Step();
    }
    // The centre of the skip button in screen pixels.
    static Platform::Vector2 SkipCentre() {
        const Platform::Vector2 screen = Platform::Screen::Size();
        // The button is laid out in overlay units while Tap takes screen pixels, hence the scale
        // factor.
        return AdOverlay::SkipButton(screen).Center() * Platform::UiRenderer::OverlayScale(screen);
    }

    fs::path folder;
    Testing::TestWorld world;
    Platform::DesktopSdk sdk{folder};
    AdOverlay overlay{sdk};
};

TEST_F(AdOverlayTest, ShowsOnlyWhileAnAdvertisementIsOpenAndTakesEveryTapMeanwhile) {
    EXPECT_FALSE(overlay.Visible());
    EXPECT_FALSE(overlay.Tap({360.0f, 640.0f})) << "no advertisement: the tap is the game's";
    int closed = 0;
    sdk.ShowInterstitial("level_win", [&] { ++closed; });
    EXPECT_TRUE(overlay.Visible());
    EXPECT_TRUE(overlay.Tap({360.0f, 640.0f})) << "the game beneath cannot be played";
    EXPECT_EQ(closed, 0) << "a tap beside the skip button does not skip";
    // Just past the 3 s set in SetUp, so the interstitial ends by itself and reports once.
    world.RunFor(3.1f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(overlay.Visible());
}

TEST_F(AdOverlayTest, TheSkipButtonClosesAnInterstitialAndForfeitsAReward) {
    int closed = 0;
    sdk.ShowInterstitial("level_lose", [&] { ++closed; });
    EXPECT_TRUE(overlay.Tap(SkipCentre()));
    EXPECT_EQ(closed, 1);

    std::vector<bool> rewards;
    sdk.ShowRewarded("ad_interstitial_lose_screen", [&](bool granted) { rewards.push_back(granted); });
    EXPECT_TRUE(overlay.Tap(SkipCentre()));
    // The settings grant rewards, so the false comes from skipping; the callback still runs,
    // exactly once.
    EXPECT_EQ(rewards, std::vector<bool>{false});
}

TEST_F(AdOverlayTest, TheSkipButtonStaysInTheTopRightCornerOfAnyScreen) {
    for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{1080, 1920}, std::pair{1280, 720}}) {
        Platform::Screen::SetSize(width, height);
        const Platform::Vector2 centre = SkipCentre();
        // y grows upwards here: on 720x1280 the centre must lie right of 432 and above 1024.
        EXPECT_GT(centre.x, width * 0.6f) << width << "x" << height;
        EXPECT_GT(centre.y, height * 0.8f) << width << "x" << height;
        EXPECT_LT(centre.x, static_cast<float>(width));
        EXPECT_LT(centre.y, static_cast<float>(height));
    }
}

TEST_F(AdOverlayTest, ItIsDrawnOverTheUiOnlyWhileOpen) {
    Platform::UiRenderer ui;
    ui.SetOverlay([&](Platform::UiPainter& painter) { overlay.Paint(painter); });
    // The frame without an advertisement is the baseline, so vertices drawn regardless cancel out.
    const int idle = ui.BuildFrame()->TotalVtxCount;
    sdk.ShowInterstitial("level_win", [] {});
    const int open = ui.BuildFrame()->TotalVtxCount;
    EXPECT_GT(open, idle + 100) << "backdrop, texts and the skip button";
}

} // namespace
