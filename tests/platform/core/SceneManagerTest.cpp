/*
 * Checks how scenes are loaded, replaced and unloaded, and how failures are reported. FakeBuilder
 * makes a scene's objects from its entry's name instead of reading a file, and Marker records
 * "object:hook" in g_events. Requests made with the async calls wait in a queue that the world's
 * steps work through, while LoadScene acts at once. HastyLoader tries such an immediate load from
 * inside a hook and leaves the outcome in its loaded pointer and g_hastyError for the last test.
 * The builder and the build list must be set before a scene is requested, which SetUp does.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using namespace Platform;

std::vector<std::string> g_events;

struct Marker : Behaviour {
    void Awake() override { g_events.push_back(GetGameObject().Name() + ":Awake"); }
    void Start() override { g_events.push_back(GetGameObject().Name() + ":Start"); }
    void OnDestroy() override { g_events.push_back(GetGameObject().Name() + ":OnDestroy"); }
};

// Loads "Level2" at once from one of its hooks, as a hook must not.
std::string g_hastyError;
struct HastyLoader : Behaviour {
    std::string hook;
    // Stays null when the load is refused, which is what the test checks for Awake.
    Scene* loaded = nullptr;
    void Awake() override { LoadFrom("Awake"); }
    void OnDestroy() override { LoadFrom("OnDestroy"); }
    void LoadFrom(const char* name) {
        if (hook == name) {
            loaded = Engine::Current().Scenes().LoadScene("Level2", LoadSceneMode::Single, g_hastyError);
        }
    }
};
// Set while "Hasty" is built and valid only as long as that scene's root lives.
HastyLoader* g_hasty = nullptr;

// Builds each scene as one root named after the scene; "Broken" fails halfway; "Hasty" has a
// HastyLoader on its root, loading from Awake, and a second root.
class FakeBuilder final : public ISceneBuilder {
public:
    bool BuildScene(const BuildEntry& entry, Scene& scene, std::string& error) override {
        GameObject& root = GameObject::Create(entry.name + "Root", &scene);
        root.AddComponent<Marker>();
        if (entry.name == "Hasty") {
            g_hasty = &root.AddComponent<HastyLoader>();
            // Set after AddComponent has returned, which is early enough because nothing wakes
            // while a scene is being built.
            g_hasty->hook = "Awake";
            GameObject::Create("Second", &scene).AddComponent<Marker>();
        }
        if (entry.name == "Broken") {
            // The root and its Marker already exist at this point, so the caller has to remove
            // them when it sees false.
            error = entry.path + ": /objects/0: unknown component type 'Nope'";
            return false;
        }
        return true;
    }
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        scenes.SetBuilder(&builder);
        // The position in this list is the build index: Main is 0, Level1 is 1 and Level2 is 2.
        scenes.SetBuildList({{"Main", "scenes/Main.json"},
                             {"Level1", "scenes/Level1.json"},
                             {"Level2", "scenes/Level2.json"},
                             {"Broken", "scenes/Broken.json"},
                             {"Hasty", "scenes/Hasty.json"}});
    }
    Testing::TestWorld world;
    SceneManager& scenes = world.GetEngine().Scenes();
    FakeBuilder builder;
};

TEST_F(SceneManagerTest, AsyncLoadCompletesOnALaterFrameAndReports) {
    auto operation = scenes.LoadSceneAsync("Level1");
    int completions = 0;
    auto subscription = operation->Completed.Subscribe([&](AsyncOperation&) { ++completions; });
    EXPECT_FALSE(operation->IsDone());
    // The scene does not exist yet; a request alone creates nothing until the world steps.
    EXPECT_EQ(scenes.GetSceneByName("Level1"), nullptr);
    world.Step();
    EXPECT_TRUE(operation->Succeeded());
    EXPECT_EQ(completions, 1);
    ASSERT_NE(operation->GetScene(), nullptr);
    EXPECT_EQ(operation->GetScene()->BuildIndex(), 1);
    // Awake and Start both happen in the step that completes the load.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Level1Root:Awake", "Level1Root:Start"}));
}

TEST_F(SceneManagerTest, OperationsCompleteInRequestOrderOnePerFrame) {
    auto first = scenes.LoadSceneAsync("Level1");
    auto second = scenes.LoadSceneAsync("Level2");
    world.Step();
    EXPECT_TRUE(first->IsDone());
    EXPECT_FALSE(second->IsDone());
    Scene* level1 = first->GetScene();
    auto unload = scenes.UnloadSceneAsync(*level1);
    // The Level2 load was requested before the unload, so the first of these steps loads Level2
    // and the second unloads Level1.
    world.Step(2);
    EXPECT_TRUE(unload->Succeeded());
    EXPECT_EQ(scenes.GetSceneByName("Level1"), nullptr);
    ASSERT_NE(scenes.GetSceneByName("Level2"), nullptr);
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "Level1Root:OnDestroy"), g_events.end());
}

TEST_F(SceneManagerTest, UnknownNameFailsAtOnceAndIsNeverAPath) {
    Testing::LogCapture log;
    // A name is looked up in the build list and nowhere else. The last one is the path of a listed
    // scene and is refused all the same.
    for (const char* name : {"Nowhere", "../../etc/passwd", "scenes/Level1.json"}) {
        auto operation = scenes.LoadSceneAsync(name);
        // Already done without a step, because an unknown name never enters the queue.
        EXPECT_TRUE(operation->IsDone());
        EXPECT_FALSE(operation->Succeeded());
        EXPECT_NE(operation->Error().find("not in the build list"), std::string::npos) << name;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST_F(SceneManagerTest, FailedBuildLeavesNothingBehind) {
    Testing::LogCapture log;
    // Counted before the request, so a root left over from the failed build would show as a
    // difference.
    const std::size_t before = world.GetEngine().ObjectCount();
    auto operation = scenes.LoadSceneAsync("Broken");
    world.Step();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_NE(operation->Error().find("scenes/Broken.json: /objects/0"), std::string::npos);
    EXPECT_EQ(world.GetEngine().ObjectCount(), before);
    EXPECT_EQ(scenes.GetSceneByName("Broken"), nullptr);
    EXPECT_TRUE(g_events.empty()) << "nothing of a failed scene wakes";
}

TEST_F(SceneManagerTest, SingleLoadReplacesScenesButKeepsSurvivors) {
    std::string error;
    ASSERT_NE(scenes.LoadScene("Main", LoadSceneMode::Single, error), nullptr) << error;
    scenes.LoadSceneAsync("Level1");
    world.Step();
    GameObject& survivor = GameObject::Create("Survivor");
    DontDestroyOnLoad(survivor);
    // Turns false if the object is destroyed, which is how the end of the test sees that it
    // survived the load.
    Ref<GameObject> survivorRef = &survivor;
    scenes.LoadSceneAsync("Level2", LoadSceneMode::Single);
    world.Step();
    // Main and Level1 are both gone, and whatever keeps the survivor does not count as a scene
    // here.
    ASSERT_EQ(scenes.SceneCount(), 1u);
    EXPECT_EQ(scenes.GetSceneAt(0).Name(), "Level2");
    EXPECT_EQ(scenes.GetActiveScene(), &scenes.GetSceneAt(0));
    EXPECT_TRUE(survivorRef);
}

TEST_F(SceneManagerTest, ActiveSceneReceivesNewObjects) {
    scenes.LoadSceneAsync("Level1");
    world.Step();
    Scene* level = scenes.GetSceneByName("Level1");
    ASSERT_TRUE(scenes.SetActiveScene(*level));
    // Create is given no scene, so the object goes to the active one.
    EXPECT_EQ(GameObject::Create("New").GetScene(), level);
    EXPECT_EQ(scenes.GetBuildIndex("Level2"), 2);
    EXPECT_EQ(scenes.GetBuildIndex("Missing"), -1);
}

TEST_F(SceneManagerTest, ASingleLoadAtOnceFromAHookIsRefusedWithWhatToDoInstead) {
    // From an Awake while its own scene wakes: unloading would free the scene being loaded.
    std::string error;
    // The outer load still succeeds; only the load attempted from inside its Awake is refused.
    ASSERT_NE(scenes.LoadScene("Hasty", LoadSceneMode::Single, error), nullptr) << error;
    EXPECT_EQ(g_hasty->loaded, nullptr);
    EXPECT_NE(g_hastyError.find("while scene 'Hasty' is waking"), std::string::npos) << g_hastyError;
    EXPECT_NE(g_hastyError.find("use LoadSceneAsync"), std::string::npos);
    // "Second" was created after the root that made the attempt, so its Awake shows that waking
    // went on after the refusal.
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "Second:Awake"), g_events.end());

    // From an OnDestroy: unloading would free the object whose hook is running.
    g_hasty->hook = "OnDestroy";
    g_hastyError.clear();
    // Runs the root's OnDestroy, and with it the second attempt. The scene has to remain loaded
    // although its root is going.
    DestroyImmediate(g_hasty->GetGameObject());
    ASSERT_NE(scenes.GetSceneByName("Hasty"), nullptr);
    EXPECT_EQ(scenes.GetSceneByName("Level2"), nullptr);
    EXPECT_NE(g_hastyError.find("'HastyRoot' in it is being destroyed (the load came from its hooks); use "
                                "LoadSceneAsync"),
              std::string::npos)
        << g_hastyError;

    // The same replacement goes through as an async request, since it is carried out by the step
    // and not inside a hook.
    scenes.LoadSceneAsync("Level2", LoadSceneMode::Single);
    world.Step();
    EXPECT_EQ(scenes.GetSceneByName("Hasty"), nullptr);
    EXPECT_NE(scenes.GetSceneByName("Level2"), nullptr);
}

} // namespace
