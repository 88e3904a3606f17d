/*
 * Runs a ScreenTween inside an animator and checks what it does to the CanvasGroup on the same
 * object: its alpha, whether it is interactable and whether it blocks raycasts. SetUp registers
 * the behaviour type, Build reads a three-state machine from JSON and activates the screen, and
 * the tests then move the "Visible" float and step the world. Taps switch as a state is entered,
 * while the alpha takes the length of the fade.
 */
#include "ui/ScreenTween.h"

#include "game/ui/UiTesting.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StateBehaviourRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Platform::GameObject;

// A screen that fades in when "Visible" rises and out when it falls, as the main scene's do.
std::string ScreenMachine(bool unscaled) {
    // The machine only goes forward, Hidden to Show to Hide, as Hide has no transition back.
    // Exactly 0.5 meets neither condition, so the tests use 1 and 0. Hidden has a zero duration:
    // its alpha is 0 without a fade.
    return std::string(R"({"_unscaledTime": )") + (unscaled ? "true" : "false") + R"(,
  "_defaultState": "Hidden",
  "_parameters": [{"name": "Visible", "type": "Float"}],
  "_states": [
    {"name": "Hidden", "length": 0.25,
     "behaviours": [{"type": "ScreenTween", "_fromAlpha": 0, "_toAlpha": 0, "_duration": 0, "_interactable": false}],
     "transitions": [{"to": "Show", "conditions": [{"mode": "Greater", "parameter": "Visible", "threshold": 0.5}]}]},
    {"name": "Show", "length": 0.25,
     "behaviours": [{"type": "ScreenTween", "_fromAlpha": 0, "_toAlpha": 1, "_duration": 0.2, "_ease": "Linear", "_interactable": true}],
     "transitions": [{"to": "Hide", "conditions": [{"mode": "Less", "parameter": "Visible", "threshold": 0.5}]}]},
    {"name": "Hide", "length": 0.25,
     "behaviours": [{"type": "ScreenTween", "_fromAlpha": 1, "_toAlpha": 0, "_duration": 0.2, "_ease": "Linear", "_interactable": false}]}
  ]})";
}

class ScreenTweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::StateBehaviourRegistry::Register<Quorvane::ScreenTween>("ScreenTween");
    }
    // The time scale is static and outlives the test, so the 0 set by the paused test must not
    // reach the next one.
    void TearDown() override { Platform::Time::SetTimeScale(1.0f); }

    Platform::CanvasGroup* group = nullptr;
    Platform::Animator* animator = nullptr;

    void Build(bool unscaled) {
        GameObject& screen = GameObject::Create("Screen");
        // Inactive until the group is there and the animator has read its states, so that
        // activation finds both.
        screen.SetActive(false);
        group = &screen.AddComponent<Platform::CanvasGroup>();
        animator = &screen.AddComponent<Platform::Animator>();
        ASSERT_TRUE(UiTesting::ReadFields(*animator, ScreenMachine(unscaled).c_str()));
        screen.SetActive(true);
        world.Step();
    }

    Testing::TestWorld world;
};

TEST_F(ScreenTweenTest, AShowingScreenFadesInAndTakesTapsAHidingOneLetsThemThroughAtOnce) {
    Build(false);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts()) << "a hidden screen lets taps through to the game";

    animator->SetFloat("Visible", 1.0f);
    world.Step();
    ASSERT_TRUE(animator->IsInState("Show"));
    EXPECT_TRUE(group->Interactable()) << "taps count from the moment the screen starts to show";
    EXPECT_TRUE(group->BlocksRaycasts());
    world.Step(5); // 0.1 s of the 0.2 s fade
    // One step of 0.02 s moves a linear 0.2 s fade by 0.1, so the tolerance allows for one frame
    // more or less.
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.11f);
    world.RunFor(0.2f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);

    animator->SetFloat("Visible", 0.0f);
    world.Step();
    ASSERT_TRUE(animator->IsInState("Hide"));
    EXPECT_FALSE(group->Interactable()) << "a screen on its way out cannot be tapped twice";
    EXPECT_FALSE(group->BlocksRaycasts());
    world.RunFor(0.3f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
}

TEST_F(ScreenTweenTest, OnAMachineOnUnscaledTimeTheFadeRunsWhileTheGameIsPaused) {
    Build(true);
    Platform::Time::SetTimeScale(0.0f);
    animator->SetFloat("Visible", 1.0f);
    // Twice the fade's 0.2 s, all of it at time scale 0.
    world.RunFor(0.4f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
}

} // namespace
