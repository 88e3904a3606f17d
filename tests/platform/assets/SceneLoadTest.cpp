/*
 * Checks what a good load produces, from the build list to the objects, references and events that
 * come out of it. Most tests load a scene by name through the scene manager, look at the objects
 * that the fixture's AssetDatabase built, and step the world to see when Awake, Start and Update
 * run. Others follow asynchronous and single-mode loads, the handler called between building and
 * waking, the change from one installed database to another, and a settings file read into plain
 * structs. The last test does without the fixture, because its database has to outlive an engine.
 */
#include "AssetsFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using namespace Platform;
using namespace AssetsTest;

using SceneLoadTest = AssetsFixture;

TEST_F(SceneLoadTest, BuildListComesFromBuildJsonWithMainFirst) {
    // An ASSERT and not an EXPECT, since the lines below index up to the third entry.
    ASSERT_EQ(scenes.BuildList().size(), 3u);
    EXPECT_EQ(scenes.BuildList()[0].name, "Main");
    EXPECT_EQ(scenes.BuildList()[0].path, "scenes/Main.json");
    EXPECT_EQ(scenes.BuildList()[2].path, "scenes/Level2.json") << "paths are normalised";
}

TEST_F(SceneLoadTest, BuildsObjectsWithTheirMembersPosesAndFields) {
    Scene* main = LoadScene("Main");
    ASSERT_NE(main, nullptr);
    // The build index is the scene's position in the build list, where Main comes first.
    EXPECT_EQ(main->BuildIndex(), 0);
    EXPECT_EQ(scenes.GetActiveScene(), main);
    ASSERT_EQ(main->RootCount(), 2u);

    GameObject* road = Find(*main, "World/Road");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->Tag(), "Ground");
    EXPECT_EQ(road->Layer(), 8);
    const Transform& pose = road->GetTransform();
    EXPECT_EQ(pose.LocalPosition(), Vector3(0, 0, 10));
    EXPECT_LT(Math::Angle(pose.LocalRotation(), Math::Euler(0, 90, 0)), 1e-3f) << "euler degrees";
    EXPECT_EQ(pose.LocalScale(), Vector3(2, 1, 2));
    EXPECT_EQ(road->GetComponent<Probe>()->_label, "first road");
    EXPECT_EQ(road->GetComponent<Probe>()->TypeName(), "Probe");

    GameObject* truck = Find(*main, "Truck");
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->Tag(), "Player");
    EXPECT_LT(Math::Distance(truck->GetTransform().GetChild(0).Position(), Vector3(3, 3, 3)), 1e-5f)
        << "children are placed relative to their parent (yawed 90 degrees: +z turns to +x)";
    // Find has to return inactive objects too; a search that skipped them would give null here.
    EXPECT_FALSE(Find(*main, "Truck/Sleeper")->ActiveSelf());
    Spawner* spawner = truck->GetComponent<Spawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_FLOAT_EQ(spawner->_delay, 1.5f);
    EXPECT_EQ(spawner->_count, 4);
    EXPECT_EQ(spawner->_mood, Mood::Hungry);
    EXPECT_EQ(spawner->_label, "spawner") << "a missing member keeps its default";
    EXPECT_EQ(spawner->validations, 1) << "OnValidate once, after the load";
    EXPECT_EQ(truck->ComponentCount(), 3u);
}

TEST_F(SceneLoadTest, ReferencesResolveByPathIdComponentAndTemplate) {
    Scene* main = LoadScene("Main");
    ASSERT_NE(main, nullptr);
    const Spawner& spawner = *Find(*main, "Truck")->GetComponent<Spawner>();
    // The roads are taken by position because they share a name: a lookup by path would yield the
    // first one both times.
    GameObject* firstRoad = &main->RootObjects()[0]->GetTransform().GetChild(0).GetGameObject();
    GameObject* secondRoad = &main->RootObjects()[0]->GetTransform().GetChild(1).GetGameObject();
    GameObject* hood = Find(*main, "Truck/HoodPoint");

    EXPECT_EQ(spawner._probe.Get(), firstRoad->GetComponent<Probe>())
        << "a path finds the first of equal names";
    EXPECT_EQ(spawner._anchor.Get(), &hood->GetTransform()) << "\"component\" picks by type name";
    ASSERT_EQ(spawner._activateGos.size(), 3u);
    EXPECT_EQ(spawner._activateGos[0].Get(), secondRoad) << "by id";
    // The null element keeps its place, so Sleeper is still at index 2.
    EXPECT_FALSE(spawner._activateGos[1].WasAssigned());
    EXPECT_EQ(spawner._activateGos[2].Get(), Find(*main, "Truck/Sleeper"));
    ASSERT_EQ(spawner._waves.size(), 1u);
    EXPECT_EQ(spawner._waves[0].spawn.Get(), hood) << "references inside records inside arrays";

    GameObject* crate = LoadTemplate("templates/Crate.json");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(spawner._prefab.Get(), crate) << "the cached template root";
    // A reference to a template file gives the root object or, as here, the root's component of
    // the field's type.
    EXPECT_EQ(spawner._crateSpawner.Get(), crate->GetComponent<Spawner>());
    EXPECT_EQ(assets.TemplatePath(*crate), "templates/Crate.json");
    // The path is normalised before the lookup, so both spellings lead to the same cached root.
    EXPECT_EQ(LoadTemplate("./templates/Crate.json"), crate) << "one cache entry per file";

    // Inside the template: its own objects, and the template that refers back to it.
    const Spawner& crateSpawner = *crate->GetComponent<Spawner>();
    GameObject* lid = &crate->GetTransform().GetChild(0).GetGameObject();
    EXPECT_EQ(crateSpawner._probe.Get(), lid->GetComponent<Probe>());
    EXPECT_EQ(crateSpawner._activateGos[0].Get(), crate);
    EXPECT_EQ(crateSpawner._activateGos[1].Get(), lid);
    GameObject* coin = crateSpawner._prefab.Get();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Name(), "Coin");
    // Crate refers to Coin and Coin back to this same crate object. A template must therefore be
    // findable before its own references are resolved, or the two would go on loading each other.
    EXPECT_EQ(coin->GetComponent<Spawner>()->_prefab.Get(), crate) << "templates may refer to each other";
    // Crate and Coin; the second spelling of the path has not added a third.
    EXPECT_EQ(assets.TemplateCount(), 2u);
}

TEST_F(SceneLoadTest, EveryAwakeComesBeforeAnyStartAndStartBeforeTheFirstUpdate) {
    ASSERT_NE(LoadScene("Main"), nullptr);
    // The second step adds updates of its own after the first frame, which is why only the first
    // nine events are compared below.
    world.Step(2);
    const std::vector<std::string> firstFrame{"first road:Awake",  "second road:Awake",  "truck:Awake",
                                              "first road:Start",  "second road:Start",  "truck:Start",
                                              "first road:Update", "second road:Update", "truck:Update"};
    // Has to stop the test when the list is too short, because begin() + 9 past the end would be
    // undefined behaviour.
    ASSERT_GE(Events().size(), firstFrame.size());
    EXPECT_EQ(std::vector<std::string>(Events().begin(), Events().begin() + 9), firstFrame);
    // Goes through the whole list, so an object that woke as late as the second frame would be
    // caught too.
    for (const std::string& event : Events()) {
        EXPECT_EQ(event.find("sleeper"), std::string::npos) << "an inactive object stays asleep: " << event;
        EXPECT_EQ(event.find("crate"), std::string::npos) << "templates never wake: " << event;
        EXPECT_EQ(event.find("coin"), std::string::npos) << "templates never wake: " << event;
    }
}

TEST_F(SceneLoadTest, TemplatesStayDormantOutsideEveryListedScene) {
    ASSERT_NE(LoadScene("Main"), nullptr);
    // Several frames, to give a template that was wrongly woken the time to count updates.
    world.Step(3);
    GameObject* crate = LoadTemplate("templates/Crate.json");
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(assets.IsTemplateObject(*crate));
    EXPECT_FALSE(crate->GetScene()->IsLoaded());
    // The template's scene exists but is not in the manager's list, so it is compared by address
    // with each scene that is.
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i) {
        EXPECT_NE(&scenes.GetSceneAt(i), crate->GetScene());
    }
    EXPECT_FALSE(crate->GetComponent<Probe>()->IsAwake());
    EXPECT_EQ(crate->GetComponent<Probe>()->updates, 0);
    EXPECT_FALSE(crate->GetComponent<Spawner>()->Enabled()) << "\"enabled\": false";

    // Ends the life of the object behind `crate`, a raw pointer that must not be used from here
    // on. The truck's Ref notices the loss and reads as null.
    assets.UnloadTemplates();
    EXPECT_EQ(assets.TemplateCount(), 0u);
    EXPECT_FALSE(Find(*scenes.GetSceneByName("Main"), "Truck")->GetComponent<Spawner>()->_prefab)
        << "references to an unloaded template read null";
}

TEST_F(SceneLoadTest, AsyncLoadCompletesOnALaterFrameAndUnloadDestroys) {
    ASSERT_NE(LoadScene("Main"), nullptr);
    world.Step();
    Events().clear();
    auto load = scenes.LoadSceneAsync("Level1");
    // Counted instead of flagged, so that a second completion would be noticed.
    int completions = 0;
    auto subscription = load->Completed.Subscribe([&](AsyncOperation&) { ++completions; });
    // The call has only queued the load: until the next step there is no scene and no event.
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(scenes.GetSceneByName("Level1"), nullptr);
    EXPECT_TRUE(Events().empty());

    // This one step builds the scene, completes the operation and runs Start, whose event is
    // looked for below.
    world.Step();
    ASSERT_TRUE(load->Succeeded()) << load->Error();
    EXPECT_EQ(completions, 1);
    ASSERT_NE(load->GetScene(), nullptr);
    EXPECT_EQ(load->GetScene()->Name(), "Level1");
    EXPECT_EQ(scenes.SceneCount(), 2u) << "additive by default";
    EXPECT_NE(std::find(Events().begin(), Events().end(), "level1:Start"), Events().end());

    auto unload = scenes.UnloadSceneAsync(*load->GetScene());
    world.Step();
    EXPECT_TRUE(unload->Succeeded());
    // Looked up by name, as the scene that the load operation returned has now been destroyed.
    EXPECT_EQ(scenes.GetSceneByName("Level1"), nullptr);
    EXPECT_NE(std::find(Events().begin(), Events().end(), "level1:OnDestroy"), Events().end());
    EXPECT_NE(scenes.GetSceneByName("Main"), nullptr);
}

TEST_F(SceneLoadTest, SingleLoadReplacesEveryLoadedSceneButKeepsTemplates) {
    Scene* main = LoadScene("Main");
    ASSERT_NE(main, nullptr);
    // Held as Ref because the truck is about to be destroyed: a Ref then reads as null, where a
    // raw pointer would dangle.
    Ref<GameObject> truck = Find(*main, "Truck");
    Ref<GameObject> crate = truck->GetComponent<Spawner>()->_prefab;
    ASSERT_TRUE(crate);
    // Adds a second scene first, so that the single-mode load has two to replace and the count
    // drops from two to one.
    scenes.LoadSceneAsync("Level1");
    world.Step();
    auto single = scenes.LoadSceneAsync("Level2", LoadSceneMode::Single);
    world.Step();
    ASSERT_TRUE(single->Succeeded()) << single->Error();
    ASSERT_EQ(scenes.SceneCount(), 1u);
    EXPECT_EQ(scenes.GetSceneAt(0).Name(), "Level2");
    EXPECT_EQ(scenes.GetActiveScene(), &scenes.GetSceneAt(0));
    EXPECT_FALSE(truck);
    EXPECT_TRUE(crate) << "templates live outside every scene";
    // The same address shows that the cached template survived and was not built again.
    EXPECT_EQ(LoadTemplate("templates/Crate.json"), crate.Get());
}

TEST_F(SceneLoadTest, TheSceneBuiltHandlerRunsBeforeAnythingWakesAndCanFailTheLoad) {
    int raised = 0;
    bool accept = true;
    // Called with the finished scene before its objects wake. Returning false refuses the load,
    // and the text put into `error` reaches the caller of LoadScene.
    assets.SetSceneBuiltHandler([&](Scene& scene, std::string& error) {
        ++raised;
        EXPECT_EQ(scene.Name(), "Main");
        EXPECT_FALSE(Find(scene, "Truck")->GetComponent<Probe>()->IsAwake());
        EXPECT_TRUE(Find(scene, "Truck")->GetComponent<Spawner>()->_probe)
            << "references are resolved by then";
        if (!accept) {
            error = "Main: nothing binds TimerService";
        }
        return accept;
    });
    ASSERT_NE(LoadScene("Main"), nullptr);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(Find(*scenes.GetSceneByName("Main"), "Truck")->GetComponent<Probe>()->IsAwake());

    // The handler captured this variable by reference, so the change takes effect without setting
    // it again.
    accept = false;
    std::string error;
    Testing::LogCapture log;
    EXPECT_EQ(scenes.LoadScene("Main", LoadSceneMode::Single, error), nullptr);
    EXPECT_EQ(raised, 2);
    EXPECT_NE(error.find("nothing binds TimerService"), std::string::npos) << error;
    EXPECT_EQ(scenes.SceneCount(), 1u) << "the refused copy is not left half-loaded beside the first";
    // The handler refers to locals of this test while `assets` belongs to the fixture and lives
    // longer, so it is removed before those locals go.
    assets.SetSceneBuiltHandler({});
}

TEST_F(SceneLoadTest, ADatabaseDetachesItselfOnlyWhileItIsTheInstalledBuilder) {
    std::string error;
    {
        AssetDatabase other(TestAssets(), &registry);
        // `other` is installed first and then replaced by `assets`. When it is destroyed at the
        // end of the block it must leave the newer builder in place, which the Level1 load proves.
        ASSERT_TRUE(other.Install(scenes, error)) << error;
        ASSERT_TRUE(assets.Install(scenes, error)) << error;
    }
    EXPECT_NE(scenes.LoadScene("Level1", LoadSceneMode::Single, error), nullptr) << error;
    {
        // This time `other` is still the installed builder when it is destroyed, so it has to take
        // itself out. The manager is then left with none, and `assets` does not come back by
        // itself.
        AssetDatabase other(TestAssets(), &registry);
        ASSERT_TRUE(other.Install(scenes, error)) << error;
    }
    Testing::LogCapture log;
    EXPECT_EQ(scenes.LoadScene("Level2", LoadSceneMode::Single, error), nullptr);
    EXPECT_NE(error.find("No scene builder"), std::string::npos) << "a destroyed database is never called";
}

// Nested records read from one file. The name passed to the visitor is what must match the file,
// so `truck` is read from "Truck".
struct Settings {
    struct Truck {
        float _speed = 10.0f;
        int _lanes = 2;
        Mood _mood = Mood::Calm;
        float _brake = 4.0f;
        void Fields(FieldVisitor& v) {
            v("_speed", _speed);
            v("_lanes", _lanes);
            v("_mood", _mood);
            v("_brake", _brake);
        }
    };
    struct Horde {
        int _size = 0;
        std::vector<Vector3> _spawnOffsets;
        void Fields(FieldVisitor& v) {
            v("_size", _size);
            v("_spawnOffsets", _spawnOffsets);
        }
    };
    Truck truck;
    Horde horde;
    Ref<Spawner> crate;
    void Fields(FieldVisitor& v) {
        v("Truck", truck);
        v("Horde", horde);
        v("_crate", crate);
    }
};

TEST_F(SceneLoadTest, LoadRecordReadsASettingsFileWithTemplateReferences) {
    // Starts with the defaults, which the values expected for `_speed`, `_lanes` and `_mood`
    // differ from: 22.5 against 10, 3 against 2, Angry against Calm. `_brake` is expected to end
    // at its default of 4.
    Settings settings;
    std::string error;
    ASSERT_TRUE(assets.LoadRecord("settings.json", settings, error)) << error;
    EXPECT_FLOAT_EQ(settings.truck._speed, 22.5f);
    EXPECT_EQ(settings.truck._lanes, 3);
    EXPECT_EQ(settings.truck._mood, Mood::Angry);
    EXPECT_FLOAT_EQ(settings.truck._brake, 4.0f);
    EXPECT_EQ(settings.horde._size, 40);
    EXPECT_EQ(settings.horde._spawnOffsets, (std::vector<Vector3>{{0, 0, -10}, {2, 0, -12}}));
    // Must stop the test if the reference is empty, since the next line goes through it.
    ASSERT_TRUE(settings.crate);
    EXPECT_EQ(&settings.crate->GetGameObject(), LoadTemplate("templates/Crate.json"));
}

} // namespace

namespace {
using namespace Platform;
using namespace AssetsTest;

// Tools and tests run engines one after another with one database: templates of a finished engine
// are gone with it and are built again for the next.
TEST(AssetDatabaseLifetimeTest, TemplatesAreRebuiltForANewEngineAndAnOldOneLeavesNothingDangling) {
    ComponentRegistry registry;
    RegisterTestComponents(registry);
    // Created before any engine and never installed in a scene manager; LoadTemplate works without
    // that, using the engine alive at the time of the call.
    AssetDatabase assets(TestAssets(), &registry);
    // Declared outside the block so that it outlives the first engine and can be asked about its
    // target afterwards.
    Ref<GameObject> first;
    std::string error;
    {
        Testing::TestWorld world;
        first = assets.LoadTemplate("templates/Crate.json", error);
        ASSERT_TRUE(first) << error;
    }
    // The engine has taken the template with it: the reference reads null and the database, asked
    // while no engine exists, counts no templates.
    EXPECT_FALSE(first);
    EXPECT_EQ(assets.TemplateCount(), 0u);
    Testing::TestWorld world;
    GameObject* second = assets.LoadTemplate("templates/Crate.json", error);
    ASSERT_NE(second, nullptr) << error;
    // Reaching Coin through the new crate shows that the template it refers to was rebuilt as
    // well, and not just the one asked for.
    EXPECT_EQ(second->GetComponent<Spawner>()->_prefab->Name(), "Coin");
}

} // namespace
