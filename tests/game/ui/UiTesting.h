#pragma once

#include "platform/anim/Animator.h"
#include "platform/assets/JsonFieldReader.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/json/Json.h"
#include "platform/sdk/IPublishingSdk.h"

#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace UiTesting {

// Reads plain serialized fields (strings, numbers, vectors) from designer JSON; references are
// set with Testing::SetField.
template <class Target>
::testing::AssertionResult ReadFields(Target& target, const char* text) {
    std::string error;
    const std::optional<Platform::Json> json = Platform::JsonParse(text, error);
    if (!json) {
        return ::testing::AssertionFailure() << error;
    }
    std::vector<std::string> errors;
    Platform::JsonFieldReader reader(*json, "test.json", "", errors);
    target.Fields(static_cast<Platform::FieldVisitor&>(reader));
    if (!errors.empty()) {
        return ::testing::AssertionFailure() << errors.front();
    }
    return ::testing::AssertionSuccess();
}

// An animator with one idle state and the given triggers, nothing consuming them: a trigger set
// stays set until the test takes it.
inline Platform::Animator& AddAnimator(Platform::GameObject& object,
                                       std::initializer_list<const char*> triggers) {
    auto& animator = object.AddComponent<Platform::Animator>();
    for (const char* trigger : triggers) {
        animator.AddParameter(trigger, Platform::AnimatorParameterType::Trigger);
    }
    animator.AddState("Idle");
    return animator;
}

// Whether the trigger was set since the last look; clears it.
inline bool TakeTrigger(Platform::Animator& animator, const char* trigger) {
    const bool set = animator.GetBool(trigger);
    animator.ResetTrigger(trigger);
    return set;
}

// A publishing SDK that keeps every advertisement open until the test closes it.
class FakeSdk final : public Platform::IPublishingSdk {
public:
    // Whether ShowInterstitial shows one.
    bool interstitialShown = true;
    std::vector<std::string> interstitialPlacements;
    std::vector<std::function<void()>> interstitialCloses;
    std::vector<std::string> rewardedPlacements;
    std::vector<std::function<void(bool)>> rewardedFinishes;

    void Initialise(const Platform::SdkConfiguration&) override {}
    void TrackLevelStarted(int) override {}
    void TrackLevelCompleted(std::string_view, int, int, std::string_view) override {}
    void TrackLevelFailed(std::string_view, int, int, std::string_view) override {}
    void TrackChunkStarted(std::string_view, int) override {}
    void TrackChunkCompleted() override {}
    void ShowRateAppPrompt() override {}
    void ShowRewarded(std::string_view placement, std::function<void(bool)> onFinished) override {
        rewardedPlacements.emplace_back(placement);
        rewardedFinishes.push_back(std::move(onFinished));
    }
    bool ShowInterstitial(std::string_view placement, std::function<void()> onClosed) override {
        interstitialPlacements.emplace_back(placement);
        if (interstitialShown) {
            interstitialCloses.push_back(std::move(onClosed));
        }
        return interstitialShown;
    }
    std::optional<std::string> AdvertisingId() override { return std::nullopt; }

    // Closes the interstitial of that call (0 the first shown).
    void CloseInterstitial(std::size_t index) {
        ASSERT_LT(index, interstitialCloses.size());
        std::function<void()> close = std::move(interstitialCloses[index]);
        ASSERT_TRUE(close) << "closed twice";
        close();
    }
};

} // namespace UiTesting
