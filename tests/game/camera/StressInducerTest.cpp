/*
 * Exercises a component that, when activated or touched, adds trauma to the camera shake and plays
 * a haptic clip. The fixture builds a camera rig with a shake and a pad carrying the inducer, and
 * swaps the haptics backend for a recorder. Tests then activate the inducer directly or hand it
 * contacts, and read the result from the shake's trauma, the recorded clips and the camera's local
 * pose.
 */
#include "camera/StressInducer.h"

#include "camera/CameraController.h"
#include "camera/CameraService.h"
#include "core/UserDataService.h"
#include "game/camera/CameraRig.h"
#include "game/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/di/Container.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/sdk/CameraShake.h"
#include "platform/sdk/HapticSource.h"
#include "platform/sdk/Haptics.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Platform::GameObject;
using Platform::Vector3;
namespace Math = Platform::Math;

// Records what reaches the backend in place of playing it. PlayClip does not look at the enabled
// flag, so an empty clip list means the request was held back before it got here.
class CountingHaptics final : public Platform::IHaptics {
public:
    void PlayPreset(Platform::HapticPreset) override { ++presets; }
    void PlayClip(const Platform::HapticPlayback& playback) override { clips.emplace_back(playback.clip); }
    void SetEnabled(bool enabled) override { _enabled = enabled; }
    bool Enabled() const override { return _enabled; }

    int presets = 0;
    std::vector<std::string> clips;

private:
    bool _enabled = true;
};

constexpr int ObstacleLayer = 9;

// Members are built from top to bottom, so the data folder is in place before the user data
// service exists, and it outlives everything declared after it.
class StressInducerTest : public ::testing::Test {
protected:
    Testing::DataFolder folder;
    Testing::TestWorld world;
    Testing::LogCapture log;
    CountingHaptics haptics;
    Quorvane::Services::UserDataService userData;
    Quorvane::Services::CameraService::Settings settings;
    Platform::Container container;
    Testing::CameraRig rig;
    Platform::CameraShake* shake = nullptr;
    StressInducer* inducer = nullptr;
    GameObject* obstacle = nullptr;
    GameObject* bystander = nullptr;

    void SetUp() override {
        // The backend is a plain pointer to a fixture member, which is why TearDown clears it
        // before that member is destroyed.
        Platform::Haptics::SetBackend(&haptics);
        // The current controller is static state, so one left by an earlier test could otherwise
        // be picked up here.
        Quorvane::CameraController::SetCurrent(nullptr);
        container.BindInstance(userData);
        container.BindInstance(settings);
        rig.Build(container);
        shake = &rig.cameraObject->GetGameObject().AddComponent<Platform::CameraShake>();
        shake->SetDecay(0.5f);

        GameObject& pad = GameObject::Create("BoostPad");
        // The pad stays inactive until its settings and injected services are in place, so that
        // the inducer does not wake half configured.
        pad.SetActive(false);
        auto& source = pad.AddComponent<Platform::HapticSource>();
        source.SetClip(Platform::HapticClip("boost", 0.2f));
        inducer = &pad.AddComponent<StressInducer>();
        // The mask holds one bit per layer: layer 9 gives 512. The bystander on layer 10 would
        // need 1024, so it falls outside.
        inducer->SetLayerMask(1 << ObstacleLayer);
        inducer->SetStress(0.4f);
        inducer->SetHapticSource(&source);
        container.Inject(*inducer);
        pad.SetActive(true);

        obstacle = &GameObject::Create("Obstacle");
        obstacle->SetLayer(ObstacleLayer);
        obstacle->AddComponent<Platform::BoxCollider>();
        bystander = &GameObject::Create("Bystander");
        bystander->SetLayer(ObstacleLayer + 1);
        bystander->AddComponent<Platform::BoxCollider>();
    }
    void TearDown() override { Platform::Haptics::SetBackend(nullptr); }

    // What the physics layer hands the inducer's object.
    void Enter(GameObject& other) {
        // The contact handlers are called directly through the component base, so no physics step
        // has to run and each test decides exactly which contact arrives.
        static_cast<Platform::Component&>(*inducer).OnTriggerEnter(
            *other.GetComponent<Platform::BoxCollider>());
    }
    void Hit(GameObject& other) {
        Platform::Collision collision;
        collision.collider = other.GetComponent<Platform::BoxCollider>();
        collision.gameObject = &other;
        static_cast<Platform::Component&>(*inducer).OnCollisionEnter(collision);
    }
};

TEST_F(StressInducerTest, ActivateShakesTheCameraAndPlaysTheHapticSource) {
    inducer->Activate();
    EXPECT_FLOAT_EQ(shake->Trauma(), 0.4f);
    ASSERT_EQ(haptics.clips.size(), 1u);
    EXPECT_EQ(haptics.clips[0], "boost");
    // Three activations add up to 1.2, which is past the upper limit of 1.
    inducer->Activate();
    inducer->Activate();
    EXPECT_FLOAT_EQ(shake->Trauma(), 1.0f); // clamped
}

TEST_F(StressInducerTest, TheShakeIsLaidOverTheCamerasPoseUntilItDies) {
    world.Step();
    const Vector3 rest = rig.cameraObject->LocalPosition();
    ASSERT_EQ(rest, Vector3(0.0f, 0.0f, -30.0f));
    inducer->Activate();
    float largest = 0.0f;
    for (int i = 0; i < 25; ++i) {
        world.Step();
        // Keeps the largest offset over the 25 frames, because a shake may pass close to the rest
        // pose on any single frame.
        largest = std::max(largest, Math::Distance(rig.cameraObject->LocalPosition(), rest));
    }
    EXPECT_GT(largest, 0.005f);
    // 0.4 / 0.5 means the trauma is gone after 0.8 seconds, well inside the 2 seconds run here.
    // The position must then match the rest pose exactly, so offsets may not pile up from frame to
    // frame.
    world.RunFor(2.0f); // 0.4 trauma decays at 0.5 per second
    EXPECT_EQ(shake->Trauma(), 0.0f);
    EXPECT_EQ(rig.cameraObject->LocalPosition(), rest);
    EXPECT_NEAR(Math::Angle(rig.cameraObject->LocalRotation(), Math::Identity()), 0.0f, 1e-3f);
}

TEST_F(StressInducerTest, SwitchesLeaveOutTheirHalf) {
    struct Case {
        const char* name;
        bool enableStress, enableHaptic, playerHaptics, hasSource;
        float trauma;
        std::size_t clips;
    } const cases[] = {
        {"everything on", true, true, true, true, 0.4f, 1},
        {"player switched haptics off: the shake stays", true, true, false, true, 0.4f, 0},
        {"haptic disabled", true, false, true, true, 0.4f, 0},
        {"no haptic source", true, true, true, false, 0.4f, 0},
        {"stress disabled", false, true, true, true, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Trauma is held at 0 from below, so taking off 1 clears whatever the previous row left:
        // 0.4 - 1 ends at 0, not at -0.6. Without this the rows would add up.
        shake->InduceStress(-1.0f);
        haptics.clips.clear();
        // Each row sets all four switches again, so none inherits a setting from the row before.
        inducer->SetEnableStress(c.enableStress);
        inducer->SetEnableHaptic(c.enableHaptic);
        userData.SetHapticEnabled(c.playerHaptics);
        inducer->SetHapticSource(c.hasSource ? inducer->GetComponent<Platform::HapticSource>() : nullptr);
        inducer->Activate();
        EXPECT_FLOAT_EQ(shake->Trauma(), c.trauma);
        EXPECT_EQ(haptics.clips.size(), c.clips);
    }
}

TEST_F(StressInducerTest, OnlyTheChosenContactOfAChosenLayerSetsItOff) {
    Enter(*obstacle); // a collision inducer ignores trigger entries
    EXPECT_EQ(shake->Trauma(), 0.0f);
    Hit(*bystander);
    EXPECT_EQ(shake->Trauma(), 0.0f);
    Hit(*obstacle);
    EXPECT_FLOAT_EQ(shake->Trauma(), 0.4f);

    // Back to zero, so that the 0.4 expected at the end can come only from the trigger entry.
    shake->InduceStress(-1.0f);
    inducer->SetIsTrigger(true);
    Hit(*obstacle);
    EXPECT_EQ(shake->Trauma(), 0.0f);
    Enter(*bystander);
    EXPECT_EQ(shake->Trauma(), 0.0f);
    Enter(*obstacle);
    EXPECT_FLOAT_EQ(shake->Trauma(), 0.4f);
    // The clip list is not cleared on the way: one clip comes from the accepted hit and one from
    // the accepted entry, which also shows that the ignored contacts played nothing.
    EXPECT_EQ(haptics.clips.size(), 2u);
}

TEST_F(StressInducerTest, WithoutACameraShakeOnlyTheHapticPlays) {
    // Destroyed at once and not at the end of a frame, so the shared instance is already gone when
    // the inducer looks for it. The fixture's shake pointer must not be used after this.
    Platform::Engine::Current().DestroyImmediate(*shake);
    ASSERT_EQ(Platform::CameraShake::Instance(), nullptr);
    inducer->Activate();
    EXPECT_EQ(haptics.clips.size(), 1u);
    world.Step();
    EXPECT_EQ(rig.cameraObject->LocalPosition(), Vector3(0.0f, 0.0f, -30.0f));
}

} // namespace
