/*
 * Tests a component that creates a copy of a template whenever its object is enabled. The fixture
 * gives the template, the spawner and the spawner's parent different placements, so the copy's
 * position and rotation show where each came from. Tests configure the component while the spawner
 * is inactive, then activate it and count the new root objects. With auto-disable set, the spawner
 * switches itself off again, even when no template is set.
 */
#include "util/InstantiateOnEnable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/math/Math.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
using namespace Quorvane;
using Platform::GameObject;
using Platform::Vector3;
namespace Math = Platform::Math;

class InstantiateOnEnableTest : public ::testing::Test {
protected:
    Testing::TestWorld world;
    Testing::LogCapture log;
    GameObject& original = GameObject::Create("Pickup");
    GameObject& parent = GameObject::Create("Chunk");
    GameObject& spawner = GameObject::Create("Spawner");

    void SetUp() override {
        original.GetTransform().SetPosition(Vector3(100, 0, 0));
        original.GetTransform().SetRotation(Math::Euler(0, 90, 0));
        parent.GetTransform().SetPosition(Vector3(0, 0, 20));
        // Yaw 45 on the parent against 90 on the template, so a copy that took the spawner's
        // rotation would face the wrong way.
        parent.GetTransform().SetRotation(Math::Euler(0, 45, 0));
        spawner.GetTransform().SetParent(&parent.GetTransform(), false);
        spawner.GetTransform().SetLocalPosition(Vector3(0, 1, 2));
        // Enabling is what spawns, so the object must be off while the component is added and its
        // template is set.
        spawner.SetActive(false);
    }

    std::vector<GameObject*> Copies() {
        std::vector<GameObject*> copies;
        for (GameObject* root : world.GetEngine().Scenes().GetActiveScene()->RootObjects()) {
            // Matches by prefix, so a copy may have a suffix after the name. Only root objects are
            // listed, so a copy placed under a parent would not be counted.
            if (root != &original && root->Name().starts_with("Pickup")) {
                copies.push_back(root);
            }
        }
        return copies;
    }

    InstantiateOnEnable& AddSpawner(bool autoDisable) {
        auto& component = spawner.AddComponent<InstantiateOnEnable>();
        component.SetTemplate(&original);
        component.SetAutoDisable(autoDisable);
        return component;
    }
};

TEST_F(InstantiateOnEnableTest, EachEnableSpawnsAtItsPositionWithTheTemplatesRotationAndNoParent) {
    AddSpawner(false);
    EXPECT_TRUE(Copies().empty());
    spawner.SetActive(true);
    ASSERT_EQ(Copies().size(), 1u);
    const GameObject& copy = *Copies()[0];
    // The world position, not the local (0, 1, 2): under the parent at z = 20, turned by 45
    // degrees, z comes to about 21.4.
    const Vector3 expected = spawner.GetTransform().Position();
    EXPECT_NEAR(Math::Distance(copy.GetTransform().Position(), expected), 0.0f, 1e-4f);
    EXPECT_NEAR(Math::Angle(copy.GetTransform().Forward(), original.GetTransform().Forward()), 0.0f, 1e-3f);
    EXPECT_EQ(copy.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(spawner.ActiveSelf());

    // Switching off spawns nothing, and switching on again adds a second copy while the first one
    // stays.
    spawner.SetActive(false);
    spawner.SetActive(true);
    EXPECT_EQ(Copies().size(), 2u);
}

TEST_F(InstantiateOnEnableTest, AutoDisableSpawnsOnceAndSwitchesItselfOff) {
    AddSpawner(true);
    spawner.SetActive(true);
    EXPECT_EQ(Copies().size(), 1u);
    // Checked before any step, so the spawner has already turned itself off by the time
    // SetActive(true) returns.
    EXPECT_FALSE(spawner.ActiveSelf());
    world.Step();
    EXPECT_EQ(Copies().size(), 1u);
}

TEST_F(InstantiateOnEnableTest, MissingTemplateIsAnErrorNotACrash) {
    AddSpawner(true).SetTemplate(nullptr);
    spawner.SetActive(true);
    EXPECT_TRUE(Copies().empty());
    EXPECT_TRUE(log.Contains("InstantiateOnEnable on Spawner: _template is not set"));
    // The error does not skip the auto-disable, so a spawner without a template still ends up
    // inactive.
    EXPECT_FALSE(spawner.ActiveSelf());
}

} // namespace
