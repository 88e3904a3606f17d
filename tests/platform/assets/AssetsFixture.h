#pragma once

#include "TestComponents.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace AssetsTest {

// An engine with the test components in a registry of their own and the checked-in assets folder
// installed as the scene builder.
class AssetsFixture : public ::testing::Test {
protected:
    AssetsFixture() {
        Events().clear();
        RegisterTestComponents(registry);
        std::string error;
        EXPECT_TRUE(assets.Install(scenes, error)) << error;
    }
    ~AssetsFixture() override { Events().clear(); }

    // A scene or a template through the fixture's database; a failure fails the test with its error.
    Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single) {
        std::string error;
        Scene* scene = scenes.LoadScene(name, mode, error);
        EXPECT_NE(scene, nullptr) << error;
        return scene;
    }
    GameObject* LoadTemplate(std::string_view path) {
        std::string error;
        GameObject* root = assets.LoadTemplate(path, error);
        EXPECT_NE(root, nullptr) << error;
        return root;
    }

    // The first object found at a path from the roots of a scene ("Truck/HoodPoint").
    static GameObject* Find(const Scene& scene, std::string_view path) {
        const std::size_t slash = path.find('/');
        for (GameObject* root : scene.RootObjects()) {
            if (root->Name() == path.substr(0, slash)) {
                if (slash == std::string_view::npos) {
                    return root;
                }
                if (Transform* found = root->GetTransform().Find(path.substr(slash + 1))) {
                    return &found->GetGameObject();
                }
            }
        }
        return nullptr;
    }

    Testing::TestWorld world;
    SceneManager& scenes = world.GetEngine().Scenes();
    ComponentRegistry registry;
    ComponentRegistry::Scope scope{registry};
    AssetDatabase assets{TestAssets(), &registry};
};

} // namespace AssetsTest
