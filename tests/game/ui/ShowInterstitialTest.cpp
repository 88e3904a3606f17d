/*
 * Checks that a ShowInterstitial step holds up its sequence for as long as its advertisement is
 * open, and no longer. The fake SDK stores each close callback, the test calls it by index, and a
 * counting step placed after the advertisement shows whether the sequence moved on. Run starts the
 * sequence and counts its completion callbacks, so past and completions together tell a finished
 * run from one that was cut short.
 */
#include "ui/ShowInterstitial.h"

#include "UnSec/UniversalSequence.h"
#include "game/ui/UiTesting.h"
#include "platform/core/GameObject.h"
#include "platform/di/Container.h"
#include "support/FieldSetter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using Testing::SetField;
using UiTesting::FakeSdk;

// A sequence of one interstitial step on the "win_screen" placement, followed by a step that
// counts how often the sequence got past the advertisement.
class ShowInterstitialTest : public ::testing::Test {
protected:
    class PastCounter final : public UnSec::SequenceAction {
    public:
        int* count = nullptr;
        // Has no wait in it, so the count rises in the same frame in which the sequence reaches
        // this step. The co_return is what makes the function a coroutine.
        Platform::Routine Run() override {
            ++*count;
            co_return;
        }
    };

    // Members are built in this order and destroyed in reverse, so the world exists before the
    // object below is created and outlives the SDK and the container.
    Testing::TestWorld world;
    FakeSdk sdk;
    Platform::Container container;
    Platform::GameObject& object = Platform::GameObject::Create("WinSequence");
    Quorvane::ShowInterstitial* step = nullptr;
    UnSec::UniversalSequence* sequence = nullptr;
    int past = 0;
    int completions = 0;

    void SetUp() override {
        container.BindInstance<FakeSdk, Platform::IPublishingSdk>(sdk);
        object.SetActive(false);
        step = &object.AddComponent<Quorvane::ShowInterstitial>();
        ASSERT_TRUE(UiTesting::ReadFields(*step, R"({"_place": "win_screen"})"));
        auto& counter = object.AddComponent<PastCounter>();
        counter.count = &past;
        sequence = &object.AddComponent<UnSec::UniversalSequence>();
        // The order of the list matters: the counter comes second, so past rises only once the
        // advertisement step has ended.
        ASSERT_TRUE(SetField(*sequence, "_actionList", Testing::FieldSetter::Objects{step, &counter}));
        container.InjectGameObject(object);
        object.SetActive(true);
        world.Step();
    }
    void Run() {
        sequence->Run([this] { ++completions; });
    }
};

TEST_F(ShowInterstitialTest, TheStepWaitsUntilItsAdvertisementCloses) {
    EXPECT_EQ(step->ListDescription(), "win_screen");
    Run();
    ASSERT_EQ(sdk.interstitialPlacements, std::vector<std::string>{"win_screen"});
    world.Step(20);
    EXPECT_EQ(past, 0);
    EXPECT_TRUE(sequence->IsRunning());

    sdk.CloseInterstitial(0);
    // The flag is set inside the close call, but past is checked only after another step of the
    // world, in which the waiting sequence goes on.
    EXPECT_TRUE(step->CallbackReceived());
    world.Step();
    EXPECT_EQ(past, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(ShowInterstitialTest, EachRunWaitsForItsOwnAdvertisement) {
    Run();
    sdk.CloseInterstitial(0);
    world.Step();
    ASSERT_EQ(past, 1);

    // The second run does not reuse the first run's flag.
    Run();
    EXPECT_FALSE(step->CallbackReceived());
    world.Step(10);
    EXPECT_EQ(past, 1);
    sdk.CloseInterstitial(1);
    world.Step();
    EXPECT_EQ(past, 2);
    EXPECT_EQ(completions, 2);
}

TEST_F(ShowInterstitialTest, ALateCloseOfAnEarlierRunDoesNotEndTheRunningOne) {
    Run();
    // The restart completes the first run at once, hence one completion while past is still 0.
    Run(); // restarted while the first advertisement is still open
    ASSERT_EQ(sdk.interstitialCloses.size(), 2u);
    EXPECT_EQ(completions, 1) << "the cut-short run's callback comes first";
    // Index 0 belongs to the abandoned run. Its callback must leave the flag of the second run
    // alone, or the sequence would move on while advertisement 1 is still open.
    sdk.CloseInterstitial(0);
    world.Step(5);
    EXPECT_EQ(past, 0);
    EXPECT_FALSE(step->CallbackReceived());
    sdk.CloseInterstitial(1);
    world.Step();
    EXPECT_EQ(past, 1);
    EXPECT_EQ(completions, 2);
}

TEST_F(ShowInterstitialTest, NoAdvertisementShownEndsTheStepInTheSameFrame) {
    // ShowInterstitial now returns false and stores no callback, so nothing could end the wait
    // later. The step has to end by itself, and the checks follow without a step of the world.
    sdk.interstitialShown = false;
    Run();
    EXPECT_EQ(past, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(sequence->IsRunning());
}

TEST_F(ShowInterstitialTest, AnAdvertisementClosingDuringTheCallEndsTheStepAtOnce) {
    // Some SDKs answer inside the call.
    struct InstantSdk final : Platform::IPublishingSdk {
        void Initialise(const Platform::SdkConfiguration&) override {}
        void TrackLevelStarted(int) override {}
        void TrackLevelCompleted(std::string_view, int, int, std::string_view) override {}
        void TrackLevelFailed(std::string_view, int, int, std::string_view) override {}
        void TrackChunkStarted(std::string_view, int) override {}
        void TrackChunkCompleted() override {}
        void ShowRateAppPrompt() override {}
        void ShowRewarded(std::string_view, std::function<void(bool)>) override {}
        bool ShowInterstitial(std::string_view, std::function<void()> onClosed) override {
            // The close arrives before the call has returned true. A step that cleared its flag
            // after the call would lose it and wait for ever.
            onClosed();
            return true;
        }
        std::optional<std::string> AdvertisingId() override { return std::nullopt; }
    } instant;
    Platform::Container other;
    other.BindInstance<InstantSdk, Platform::IPublishingSdk>(instant);
    // Replaces the fake SDK that SetUp injected into the same step.
    other.Inject(*step);
    Run();
    EXPECT_EQ(past, 1);
}

TEST(ShowInterstitialListTest, AStepWithoutPlacementDescribesItselfAsEmpty) {
    Testing::TestWorld world;
    auto& step = Platform::GameObject::Create("Step").AddComponent<Quorvane::ShowInterstitial>();
    EXPECT_EQ(step.ListDescription(), "");
    EXPECT_EQ(Quorvane::ShowInterstitial::SequenceActionInfo.ActionName, "Show Interstitial");
}

} // namespace
