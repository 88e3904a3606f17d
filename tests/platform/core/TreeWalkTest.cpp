/*
 * Runs tree changes from inside lifecycle hooks and compares the exact sequence of calls with a
 * written list. Recorder components append to one shared log and then run an action set by the
 * test. The table-driven tests build a Tree, hook one recorder, then activate, deactivate or
 * destroy the root. The tests after the table cover destroying an ancestor, update lists and pause
 * messages, which need their own setup.
 */
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Hooks that change the very tree the engine is walking: every object that remains gets each of
// its hooks once, in order, and nothing touches what a hook freed.
namespace {
using namespace Platform;

// Shared by all recorders and kept outside them, so entries outlive a recorder that is destroyed.
// Entries have the form "a2:OnEnable". Tests clear it once their setup is done, so that only the
// calls under test are compared.
std::vector<std::string> g_calls;

class Recorder : public Behaviour {
public:
    explicit Recorder(std::string label) : _label(std::move(label)) {}
    std::function<void()> onAwake, onEnable, onDisable, onDestroy, onUpdate;

    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void Update() override { Record("Update", onUpdate); }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }

private:
    // Logs before acting, so calls caused by the action come after the hook that caused them:
    // "b:Awake" and then "a:OnDisable" when b destroys A. The label must be read first, and no
    // member may be touched after change() returns, because the recorder may be gone by then.
    void Record(const char* hook, const std::function<void()>& then) {
        g_calls.push_back(_label + ":" + hook);
        if (then) {
            const std::function<void()> change = then; // it may destroy this very recorder
            change();
        }
    }
    std::string _label;
};

// P with children A (components a, a2), B (b) and C (c); Holder is a switched-off root. P starts
// switched off, so that building the tree calls nothing.
struct Tree {
    // The order of these members matters, as they are initialised from top to bottom: Child()
    // needs p, and the recorders need their objects. The struct holds plain references and owns
    // nothing, so a reference must not be used once a case has destroyed its object.
    GameObject& p = Inactive("P");
    GameObject& holder = Inactive("Holder");
    GameObject& a = Child("A");
    GameObject& b = Child("B");
    GameObject& c = Child("C");
    Recorder& ra = a.AddComponent<Recorder>("a");
    Recorder& ra2 = a.AddComponent<Recorder>("a2");
    Recorder& rb = b.AddComponent<Recorder>("b");
    Recorder& rc = c.AddComponent<Recorder>("c");

    static GameObject& Inactive(const char* name) {
        GameObject& object = GameObject::Create(name);
        object.SetActive(false);
        return object;
    }
    // Parents the new object under the inactive P before a recorder is added to it, so adding the
    // recorder calls no hooks. Children are created in the order the walk is expected to visit
    // them.
    GameObject& Child(const char* name) {
        GameObject& child = GameObject::Create(name);
        child.GetTransform().SetParent(&p.GetTransform());
        return child;
    }
    // A label other than a, a2 or b gives c, so a misspelt label in a case would hook c without
    // any error.
    Recorder& Find(const std::string& label) {
        return label == "a" ? ra : label == "a2" ? ra2 : label == "b" ? rb : rc;
    }
};

using Strings = std::vector<std::string>;
// The full wake-up sequence: each component gets Awake and then OnEnable before the next component
// is touched, rather than all Awakes first. It must stay above Cases, which copies it while being
// initialised.
const Strings WakeAll{"a:Awake", "a:OnEnable", "a2:Awake", "a2:OnEnable",
                      "b:Awake", "b:OnEnable", "c:Awake",  "c:OnEnable"};

// What the test does to P. Activate starts from the tree as built, with no hook called yet. The
// other two start from a tree that is fully awake.
enum class Trigger { Activate, Deactivate, Destroy };

// One row of the table. The change runs inside the chosen hook, while the engine is still walking
// the tree. For Deactivate and Destroy, the expected list leaves out the calls that woke the tree.
struct Case {
    const char* name;
    Trigger trigger;
    const char* hookOn; // the recorder whose hook changes the tree
    const char* hook;   // "Awake", "OnDisable", "OnDestroy"
    std::function<void(Tree&)> change;
    Strings expected; // the calls the trigger makes, in order
};

// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class TreeWalkTest : public ::testing::TestWithParam<Case> {
protected:
    // Clearing at the start also drops whatever an earlier test logged after its last comparison,
    // for instance while its world was torn down.
    void SetUp() override { g_calls.clear(); }
    Testing::TestWorld world;
};

TEST_P(TreeWalkTest, EveryRemainingObjectGetsItsHooksOnceInOrder) {
    const Case& c = GetParam();
    Tree tree;
    // Wakes the tree first for the cases that need it. The assertion stops the test if the wake-up
    // is already wrong, as the later comparison would then mean nothing.
    if (c.trigger != Trigger::Activate) {
        tree.p.SetActive(true);
        ASSERT_EQ(g_calls, WakeAll);
        g_calls.clear();
    }
    Recorder& hooked = tree.Find(c.hookOn);
    // Made a std::string so that the comparisons below look at the text and not at pointers. Any
    // name other than Awake or OnDisable selects the destroy action.
    const std::string hook = c.hook;
    (hook == "Awake"       ? hooked.onAwake
     : hook == "OnDisable" ? hooked.onDisable
                           : hooked.onDestroy) = [&c, &tree] { c.change(tree); };

    switch (c.trigger) {
    case Trigger::Activate:
        tree.p.SetActive(true);
        break;
    case Trigger::Deactivate:
        tree.p.SetActive(false);
        break;
    case Trigger::Destroy:
        // Destroys within the call rather than at the end of the frame, so the log is complete
        // when it is compared below.
        DestroyImmediate(tree.p);
        break;
    }
    EXPECT_EQ(g_calls, c.expected);
    world.Step(); // and nothing is left half-done for the frame
}

// Removes one recorder's calls from a copy of the list. The colon is part of the prefix, so
// removing "a" keeps the entries of "a2". Without(WakeAll, "a2") leaves six of the eight calls.
Strings Without(Strings calls, const std::string& label) {
    std::erase_if(calls, [&](const std::string& call) { return call.starts_with(label + ":"); });
    return calls;
}

// Some rules behind the expected lists: a component destroyed during its own Awake gets OnDestroy
// but no OnDisable, as it was never enabled, and one destroyed before its Awake gets no calls.
// Destroying a tree first disables everything from front to back, then destroys the last child
// first and the components of one object in order: c, b, a, a2. A child moved out to the root
// while P is being switched off stays enabled, but one moved under the inactive Holder still gets
// its OnDisable when its turn comes.
const Case Cases[] = {
    {"ReparentsItselfAway", Trigger::Activate, "a", "Awake",
     [](Tree& t) { t.a.GetTransform().SetParent(nullptr); }, WakeAll},
    {"ReparentsALaterSiblingAway", Trigger::Activate, "a", "Awake",
     [](Tree& t) { t.b.GetTransform().SetParent(nullptr); }, WakeAll},
    {"ReparentsALaterSiblingUnderAnInactiveObject", Trigger::Activate, "a", "Awake",
     [](Tree& t) { t.b.GetTransform().SetParent(&t.holder.GetTransform()); }, Without(WakeAll, "b")},
    {"DestroysAnEarlierComponent", Trigger::Activate, "a2", "Awake", [](Tree& t) { DestroyImmediate(t.ra); },
     Strings{"a:Awake", "a:OnEnable", "a2:Awake", "a:OnDisable", "a:OnDestroy", "a2:OnEnable", "b:Awake",
             "b:OnEnable", "c:Awake", "c:OnEnable"}},
    {"DestroysALaterComponent", Trigger::Activate, "a", "Awake", [](Tree& t) { DestroyImmediate(t.ra2); },
     Without(WakeAll, "a2")},
    {"DestroysItsOwnComponent", Trigger::Activate, "a", "Awake", [](Tree& t) { DestroyImmediate(t.ra); },
     Strings{"a:Awake", "a:OnDestroy", "a2:Awake", "a2:OnEnable", "b:Awake", "b:OnEnable", "c:Awake",
             "c:OnEnable"}},
    {"DestroysAnEarlierSibling", Trigger::Activate, "b", "Awake", [](Tree& t) { DestroyImmediate(t.a); },
     Strings{"a:Awake", "a:OnEnable", "a2:Awake", "a2:OnEnable", "b:Awake", "a:OnDisable", "a2:OnDisable",
             "a:OnDestroy", "a2:OnDestroy", "b:OnEnable", "c:Awake", "c:OnEnable"}},
    {"DestroysALaterSibling", Trigger::Activate, "a", "Awake", [](Tree& t) { DestroyImmediate(t.b); },
     Without(WakeAll, "b")},
    {"DestroysItsOwnObject", Trigger::Activate, "a", "Awake", [](Tree& t) { DestroyImmediate(t.a); },
     Strings{"a:Awake", "a:OnDestroy", "b:Awake", "b:OnEnable", "c:Awake", "c:OnEnable"}},
    {"SwitchesALaterSiblingOff", Trigger::Activate, "a", "Awake", [](Tree& t) { t.b.SetActive(false); },
     Without(WakeAll, "b")},
    {"AddsAChild", Trigger::Activate, "a", "Awake",
     [](Tree& t) {
         GameObject& added = GameObject::Create("Added");
         // The new object is still an active root here, so n wakes at once, in the middle of a's
         // Awake. Moving it under A afterwards, where the walk can meet it, must not call its
         // hooks a second time.
         added.AddComponent<Recorder>("n");
         added.GetTransform().SetParent(&t.a.GetTransform());
     },
     Strings{"a:Awake", "n:Awake", "n:OnEnable", "a:OnEnable", "a2:Awake", "a2:OnEnable", "b:Awake",
             "b:OnEnable", "c:Awake", "c:OnEnable"}},
    {"AddsAComponent", Trigger::Activate, "a", "Awake", [](Tree& t) { t.a.AddComponent<Recorder>("n"); },
     Strings{"a:Awake", "n:Awake", "n:OnEnable", "a:OnEnable", "a2:Awake", "a2:OnEnable", "b:Awake",
             "b:OnEnable", "c:Awake", "c:OnEnable"}},

    {"OffReparentsALaterSiblingAway", Trigger::Deactivate, "a", "OnDisable",
     [](Tree& t) { t.b.GetTransform().SetParent(nullptr); },
     Strings{"a:OnDisable", "a2:OnDisable", "c:OnDisable"}},
    {"OffReparentsALaterSiblingUnderAnInactiveObject", Trigger::Deactivate, "a", "OnDisable",
     [](Tree& t) { t.b.GetTransform().SetParent(&t.holder.GetTransform()); },
     Strings{"a:OnDisable", "a2:OnDisable", "b:OnDisable", "c:OnDisable"}},
    {"OffDestroysALaterComponent", Trigger::Deactivate, "a", "OnDisable",
     [](Tree& t) { DestroyImmediate(t.ra2); },
     Strings{"a:OnDisable", "a2:OnDisable", "a2:OnDestroy", "b:OnDisable", "c:OnDisable"}},
    {"OffDestroysALaterSibling", Trigger::Deactivate, "a", "OnDisable",
     [](Tree& t) { DestroyImmediate(t.b); },
     Strings{"a:OnDisable", "b:OnDisable", "b:OnDestroy", "a2:OnDisable", "c:OnDisable"}},
    {"OffDestroysTheWholeTree", Trigger::Deactivate, "a", "OnDisable", [](Tree& t) { DestroyImmediate(t.p); },
     Strings{"a:OnDisable", "a2:OnDisable", "b:OnDisable", "c:OnDisable", "c:OnDestroy", "b:OnDestroy",
             "a:OnDestroy", "a2:OnDestroy"}},

    {"DestroyAsksAgainFromOnDisable", Trigger::Destroy, "a", "OnDisable",
     [](Tree& t) { DestroyImmediate(t.p); },
     Strings{"a:OnDisable", "a2:OnDisable", "b:OnDisable", "c:OnDisable", "c:OnDestroy", "b:OnDestroy",
             "a:OnDestroy", "a2:OnDestroy"}},
    {"DestroyReparentsASiblingAwayFromOnDisable", Trigger::Destroy, "a", "OnDisable",
     [](Tree& t) { t.b.GetTransform().SetParent(nullptr); },
     Strings{"a:OnDisable", "a2:OnDisable", "c:OnDisable", "c:OnDestroy", "a:OnDestroy", "a2:OnDestroy"}},
    {"DestroyOfAnotherChildFromOnDestroy", Trigger::Destroy, "b", "OnDestroy",
     [](Tree& t) { DestroyImmediate(t.a); },
     Strings{"a:OnDisable", "a2:OnDisable", "b:OnDisable", "c:OnDisable", "c:OnDestroy", "b:OnDestroy",
             "a:OnDestroy", "a2:OnDestroy"}},
    {"DestroyMovesASiblingOutFromOnDestroy", Trigger::Destroy, "c", "OnDestroy",
     [](Tree& t) { t.b.GetTransform().SetParent(nullptr); },
     Strings{"a:OnDisable", "a2:OnDisable", "b:OnDisable", "c:OnDisable", "c:OnDestroy", "b:OnEnable",
             "a:OnDestroy", "a2:OnDestroy"}},
};

INSTANTIATE_TEST_SUITE_P(Hooks, TreeWalkTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             // The name becomes part of the test name, so it must be unique in the
                             // table and made of letters and digits.
                             return std::string(param.param.name);
                         });

} // namespace

namespace {

class TreeWalkEdgeTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Testing::TestWorld world;
};

// Child is in the middle of its own destruction when a hook below it asks to destroy Root, which
// would pull Child away from under the running walk. The request is logged as an error of use and
// carried out at the end of the frame.
TEST_F(TreeWalkEdgeTest, DestroyingAnAncestorFromADyingChildWaitsForTheEndOfTheFrame) {
    GameObject& root = GameObject::Create("Root");
    GameObject& child = GameObject::Create("Child");
    child.GetTransform().SetParent(&root.GetTransform());
    GameObject& grandchild = GameObject::Create("Grandchild");
    grandchild.GetTransform().SetParent(&child.GetTransform());
    root.AddComponent<Recorder>("root");
    Recorder& dying = grandchild.AddComponent<Recorder>("grandchild");
    dying.onDestroy = [&root] { DestroyImmediate(root); };
    // A Ref tests false once its object is destroyed, which a plain reference cannot show.
    Ref<GameObject> rootRef = &root;
    // The objects are active, so adding the recorders has already logged wake-up calls.
    g_calls.clear();

    Testing::LogCapture log;
    DestroyImmediate(child);
    EXPECT_TRUE(
        log.Contains("DestroyImmediate('Root') was called while 'Child' below it is being destroyed"));
    EXPECT_TRUE(log.Contains("use Destroy"));
    EXPECT_EQ(g_calls, (Strings{"grandchild:OnDisable", "grandchild:OnDestroy"}));
    ASSERT_TRUE(rootRef) << "the root whose destroy was refused is still whole";
    world.Step();
    EXPECT_FALSE(rootRef) << "and goes at the end of the frame";
    // Exactly one: the postponed request must neither be lost nor run twice.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "root:OnDestroy"), 1);
}

TEST_F(TreeWalkEdgeTest, ABehaviourSwitchedOffAndOnAfterItsUpdateIsNotUpdatedTwice) {
    GameObject& object = GameObject::Create("O");
    Recorder& first = object.AddComponent<Recorder>("first");
    Recorder& second = object.AddComponent<Recorder>("second");
    // Switching first off and on again in every frame could put it back into the list being
    // walked. Three frames must still give three updates; one extra per frame would give six.
    second.onUpdate = [&first] {
        first.SetEnabled(false);
        first.SetEnabled(true);
    };
    // Runs one frame before counting, so wake-up calls and the first toggle are out of the way.
    world.Step();
    g_calls.clear();
    world.Step(3);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "first:Update"), 3);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "second:Update"), 3);
}

TEST_F(TreeWalkEdgeTest, ApplicationPauseReachesEveryoneAHandlerLeftAlive) {
    struct Pausable : Behaviour {
        int heard = 0;
        std::function<void()> then;
        void OnApplicationPause(bool) override {
            ++heard;
            if (then) {
                then();
            }
        }
    };
    // Refs rather than pointers, because the entry of the destroyed object must read as empty
    // afterwards.
    std::vector<Ref<Pausable>> all;
    for (int i = 0; i < 4; ++i) {
        all.push_back(&GameObject::Create("P" + std::to_string(i)).AddComponent<Pausable>());
    }
    // The first handler destroys an object that has not heard it yet and makes a new one.
    all[0]->then = [&all] {
        DestroyImmediate(all[2]->GetGameObject());
        GameObject::Create("New").AddComponent<Pausable>();
    };
    world.GetEngine().SendApplicationPause(true);
    EXPECT_FALSE(all[2]);
    // Index 2 is left out because P2 was destroyed before its turn. The others must hear the
    // message exactly once, even though the set of objects changed during delivery. Nothing is
    // asserted about the newly made object.
    for (int i : {0, 1, 3}) {
        EXPECT_EQ(all[static_cast<std::size_t>(i)]->heard, 1) << i;
    }
}

} // namespace
