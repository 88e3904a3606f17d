/*
 * Checks what Instantiate makes of a template, a live object and a single component. The fixture
 * loads the scene Main and the Crate template, steps the world once and empties the event list, so
 * that events seen later come from what the test itself does. The tests then look at where a
 * copy's references point, which scene, parent and pose it gets, and when it wakes and starts. A
 * reference to something inside the original is turned to its counterpart in the copy, and one to
 * anything else stays as it is.
 */
#include "platform/assets/Instantiate.h"

#include "AssetsFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {
using namespace Platform;
using namespace AssetsTest;

class InstantiateTest : public AssetsFixture {
protected:
    // The step lets the scene's own objects wake and start before the list is cleared; without it
    // their events would mix with those of the copies. A failed load leaves a null pointer here,
    // which the constructor does not report.
    InstantiateTest() {
        main = LoadScene("Main");
        crate = LoadTemplate("templates/Crate.json");
        world.Step();
        Events().clear();
    }
    Scene* main = nullptr;
    GameObject* crate = nullptr;
};

TEST_F(InstantiateTest, ACopyOfATemplatePointsIntoItselfAndKeepsOutsideReferences) {
    ASSERT_NE(crate, nullptr);
    GameObject& copy = Instantiate(*crate);
    EXPECT_NE(&copy, crate);
    EXPECT_EQ(copy.Name(), "Crate") << "copies keep the original's name";
    EXPECT_EQ(copy.Tag(), "Pickup");
    EXPECT_EQ(copy.Layer(), 5);
    // The template sits in a scene of its own that is not loaded, so a copy without a parent goes
    // to the active scene and not to the original's.
    EXPECT_EQ(copy.GetScene(), scenes.GetActiveScene());
    EXPECT_EQ(copy.GetTransform().LocalPosition(), Vector3(0, 0.5f, 0));
    EXPECT_EQ(copy.GetTransform().LocalScale(), Vector3(0.5f));
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1u);
    // Taken from the copy by position; the checks below compare references with this object and
    // not with the template's lid.
    GameObject& lid = copy.GetTransform().GetChild(0).GetGameObject();
    EXPECT_FALSE(lid.ActiveSelf());

    const Spawner& original = *crate->GetComponent<Spawner>();
    const Spawner& spawner = *copy.GetComponent<Spawner>();
    EXPECT_EQ(spawner.TypeName(), "Spawner");
    EXPECT_FALSE(spawner.Enabled()) << "enabled flags are copied";
    EXPECT_FLOAT_EQ(spawner._delay, 0.25f);
    EXPECT_EQ(spawner._probe.Get(), lid.GetComponent<Probe>()) << "inside the copy: remapped";
    EXPECT_EQ(spawner._anchor.Get(), &lid.GetTransform());
    EXPECT_EQ(spawner._activateGos[0].Get(), &copy);
    EXPECT_EQ(spawner._activateGos[1].Get(), &lid);
    // This reference sits in a record inside a vector, so remapping has to reach nested fields
    // too.
    EXPECT_EQ(spawner._waves[0].spawn.Get(), &lid);
    EXPECT_EQ(spawner._prefab.Get(), original._prefab.Get()) << "outside the copy: kept (the Coin template)";
    // Looks at the original once more, because a remap that wrote into the template as well would
    // pass the checks on the copy.
    EXPECT_EQ(original._probe.Get(), crate->GetTransform().GetChild(0).GetGameObject().GetComponent<Probe>())
        << "the template is untouched";
}

TEST_F(InstantiateTest, ACopyWakesAtOnceAndStartsNextFrameButTheTemplateNever) {
    GameObject& copy = Instantiate(*crate);
    // There has been no step yet, so Awake ran inside Instantiate itself.
    EXPECT_EQ(Events(), (std::vector<std::string>{"crate:Awake"})) << "the inactive lid stays asleep";
    world.Step();
    std::vector<std::string> crateEvents;
    // The step also updates the probes of Main, hence the filter. The template's probe has the
    // same label as the copy's, so if the template woke, a second "crate:Awake" would show up
    // here.
    std::copy_if(Events().begin(), Events().end(), std::back_inserter(crateEvents),
                 [](const std::string& event) { return event.starts_with("crate:"); });
    EXPECT_EQ(crateEvents, (std::vector<std::string>{"crate:Awake", "crate:Start", "crate:Update"}));
    // Start and the first Update fall in the same frame, so one step gives one update.
    EXPECT_EQ(copy.GetComponent<Probe>()->updates, 1);
    EXPECT_EQ(crate->GetComponent<Probe>()->updates, 0);
    EXPECT_FALSE(crate->GetComponent<Probe>()->IsAwake());
    // Activating the lid wakes it at once, with no step in between.
    copy.GetTransform().GetChild(0).GetGameObject().SetActive(true);
    EXPECT_EQ(Events().back(), "lid:Awake");
}

TEST_F(InstantiateTest, WhileWakingIsSuspendedTheCopyWaitsForWake) {
    GameObject* copy = nullptr;
    {
        // Holds waking back until the end of the block.
        Engine::WakingSuspended suspended;
        copy = &Instantiate(*crate);
        EXPECT_TRUE(Events().empty());
    }
    // Leaving the block does not wake the copy by itself; that takes the explicit Wake call below.
    EXPECT_TRUE(Events().empty());
    world.GetEngine().Wake(*copy);
    EXPECT_EQ(Events(), (std::vector<std::string>{"crate:Awake"}));
}

TEST_F(InstantiateTest, ALiveObjectCopyRemapsItsSubtreeAndKeepsTheRestOfTheScene) {
    ASSERT_NE(main, nullptr);
    GameObject& truck = *Find(*main, "Truck");
    Spawner& original = *truck.GetComponent<Spawner>();
    original._count = 9; // a value changed at run time is what gets copied
    GameObject& copy = Instantiate(truck);
    const Spawner& spawner = *copy.GetComponent<Spawner>();
    EXPECT_EQ(spawner._count, 9);
    EXPECT_EQ(spawner._anchor.Get(), &copy.GetTransform().GetChild(0)) << "HoodPoint of the copy";
    EXPECT_EQ(spawner._waves[0].spawn.Get(), &copy.GetTransform().GetChild(0).GetGameObject());
    EXPECT_EQ(spawner._activateGos[2].Get(), &copy.GetTransform().GetChild(1).GetGameObject())
        << "its Sleeper";
    EXPECT_EQ(spawner._probe.Get(), original._probe.Get()) << "the road is outside the copy";
    EXPECT_EQ(spawner._activateGos[0].Get(), original._activateGos[0].Get());
    // The null entry keeps its place in the vector, so the entry after it is still found at index
    // 2.
    EXPECT_FALSE(spawner._activateGos[1].WasAssigned());
    EXPECT_EQ(spawner._prefab.Get(), crate);
    // The loaded truck itself has been validated once, so a zero also shows that the counter is
    // not carried over.
    EXPECT_EQ(spawner.validations, 0) << "OnValidate is for loaded data";
}

TEST_F(InstantiateTest, ParentAndPoseOptions) {
    // With the holder at x = 10 and scale 2, the first copy keeps its local (0, 0.5, 0) and so
    // stands at (10, 1, 0) in the world. The second keeps its world pose instead, which takes a
    // local position of (-5, 0.25, 0) and a local scale of 0.25.
    GameObject& holder = GameObject::Create("Holder");
    holder.GetTransform().SetLocalPosition({10, 0, 0});
    holder.GetTransform().SetLocalScale(Vector3(2.0f));
    // A second scene, so that a copy following its parent can be told from one that stays with the
    // original's scene.
    Scene& other = scenes.CreateScene("Other");
    GameObject& elsewhere = GameObject::Create("Elsewhere", &other);

    GameObject& local = Instantiate(*crate, &holder.GetTransform());
    EXPECT_EQ(local.GetTransform().Parent(), &holder.GetTransform());
    EXPECT_EQ(local.GetTransform().LocalPosition(), Vector3(0, 0.5f, 0)) << "the local pose by default";

    GameObject& kept = Instantiate(*crate, &holder.GetTransform(), true);
    EXPECT_LT(Math::Distance(kept.GetTransform().Position(), Vector3(0, 0.5f, 0)), 1e-5f)
        << "the world pose stays";
    EXPECT_LT(Math::Distance(kept.GetTransform().LossyScale(), Vector3(0.5f)), 1e-5f);

    GameObject& placed =
        Instantiate(*crate, Vector3(1, 2, 3), Math::Euler(0, 45, 0), &elsewhere.GetTransform());
    EXPECT_EQ(placed.GetScene(), &other) << "the copy joins its parent's scene";
    EXPECT_LT(Math::Distance(placed.GetTransform().Position(), Vector3(1, 2, 3)), 1e-5f);
    EXPECT_LT(Math::Angle(placed.GetTransform().Rotation(), Math::Euler(0, 45, 0)), 1e-2f);
}

TEST_F(InstantiateTest, CopyingAComponentReturnsTheCopysMatchingComponent) {
    const Probe& lidProbe = *crate->GetTransform().GetChild(0).GetGameObject().GetComponent<Probe>();
    // The whole object that holds the component is copied, and the component at the matching place
    // in the copy is returned.
    Probe& copied = Instantiate(lidProbe);
    EXPECT_NE(&copied, &lidProbe);
    EXPECT_EQ(copied._label, "lid");
    EXPECT_EQ(copied.GetGameObject().Name(), "Lid");
    EXPECT_EQ(copied.GetTransform().Parent(), nullptr) << "the component's own object is copied, as a root";

    Spawner& spawner = Instantiate(*crate->GetComponent<Spawner>(), Vector3(0, 0, 50), Math::Identity());
    EXPECT_EQ(spawner._probe.Get(), spawner.GetTransform().GetChild(0).GetGameObject().GetComponent<Probe>());
    // The given position replaces the template's own (0, 0.5, 0) and is not added to it.
    EXPECT_EQ(spawner.GetTransform().Position(), Vector3(0, 0, 50));
}

TEST_F(InstantiateTest, UnregisteredComponentsAreLeftOutWithAnError) {
    Testing::LogCapture log;
    GameObject& made = GameObject::Create("Made");
    // Added before the others, so that leaving it out moves the later components up in the copy.
    // Pairing old and new components by plain position would then break the `_probe` check below.
    Unregistered& extra = made.AddComponent<Unregistered>();
    extra._value = 5;
    Spawner& spawner = made.AddComponent<Spawner>(); // made in code: found by its registered type
    spawner._probe = made.AddComponent<Probe>();
    Marker& marker = made.AddComponent<Marker>();
    marker._value = 3;

    GameObject& copy = Instantiate(made);
    EXPECT_EQ(copy.GetComponent<Unregistered>(), nullptr);
    ASSERT_NE(copy.GetComponent<Spawner>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Spawner>()->TypeName(), "Spawner");
    EXPECT_EQ(copy.GetComponent<Spawner>()->_probe.Get(), copy.GetComponent<Probe>());
    EXPECT_EQ(copy.GetComponent<Marker>()->_value, 3);
    // Counted before the second Instantiate call, so it covers the copy of the whole object alone.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Instantiate: 'Made' has a Unregistered whose type is not registered"));

    // Named by its static type, the one component can still be copied.
    Unregistered& copied = Instantiate(extra);
    EXPECT_EQ(copied._value, 5);
}

} // namespace
