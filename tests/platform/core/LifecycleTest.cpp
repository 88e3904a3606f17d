/*
 * Checks when and in what order the engine calls the hooks of behaviours, and how frame time turns
 * into fixed steps. Recorder appends "label:hook" to the shared list g_calls, which the fixture
 * clears before each test; a test then steps the world or changes an object's state and compares
 * the list. Awake and OnEnable can run inside AddComponent, before a label is set, so tests that
 * compare those two first make the object inactive or suspend waking. The time tests build their
 * own world with a chosen frame length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

namespace {
using namespace Platform;

// Lives outside the recorders, so their OnDisable and OnDestroy calls can still be read once they
// are gone.
std::vector<std::string> g_calls;

class Recorder : public Behaviour {
public:
    std::string label;
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const char* hook) { g_calls.push_back(label + ":" + hook); }
};

// Sets the label only after AddComponent returns. On an active object with waking allowed, Awake
// and OnEnable are therefore recorded without it.
Recorder& AddRecorder(GameObject& object, std::string label) {
    auto& recorder = object.AddComponent<Recorder>();
    recorder.label = std::move(label);
    return recorder;
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Testing::TestWorld world;
};

TEST_F(LifecycleTest, FrameCallsHooksInOrder) {
    GameObject& object = GameObject::Create("A");
    Recorder& recorder = object.AddComponent<Recorder>();
    recorder.label = "a";
    // Awake and OnEnable came with AddComponent, before the label was set.
    g_calls.clear();
    world.Step();
    // Expecting exactly one FixedUpdate also relies on the default TestWorld frame being long
    // enough for one fixed step and too short for two.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, SceneBuildAwakesEveryoneBeforeAnyStart) {
    Scene& scene = world.GetEngine().Scenes().CreateScene("Built");
    std::vector<GameObject*> roots;
    {
        // Holds waking back until the end of this block, which gives AddRecorder time to set the
        // labels. The Wake calls must come after the block.
        Engine::WakingSuspended suspended;
        for (const char* name : {"x", "y", "z"}) {
            GameObject& object = GameObject::Create(name, &scene);
            AddRecorder(object, name);
            roots.push_back(&object);
        }
        EXPECT_TRUE(g_calls.empty()) << "nothing wakes while a build is under way";
    }
    // Each root gets Awake and OnEnable before the next root is woken, so x:OnEnable comes before
    // y:Awake. Start waits for the step.
    for (GameObject* root : roots) {
        world.GetEngine().Wake(*root);
    }
    world.Step();
    const std::vector<std::string> expected{"x:Awake", "x:OnEnable", "y:Awake", "y:OnEnable", "z:Awake",
                                            "z:OnEnable", "x:Start",  "y:Start",    "z:Start"};
    // Guards the iterator range below. Only the first nine calls are compared, because the same
    // step also records updates after the Starts.
    ASSERT_GE(g_calls.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(g_calls.begin(), g_calls.begin() + 9), expected);
}

TEST_F(LifecycleTest, ActivatingParentWakesChildrenThatNeverWoke) {
    GameObject& parent = GameObject::Create("Parent");
    parent.SetActive(false);
    GameObject& child = GameObject::Create("Child");
    // The child joins the inactive parent before its recorder is added, so AddComponent does not
    // wake it.
    child.GetTransform().SetParent(&parent.GetTransform());
    AddRecorder(child, "child");
    GameObject& hidden = GameObject::Create("Hidden");
    hidden.GetTransform().SetParent(&child.GetTransform());
    // Inactive in its own right, so activating the parent must not reach it, and "hidden" never
    // appears in the list.
    hidden.SetActive(false);
    AddRecorder(hidden, "hidden");
    world.Step();
    EXPECT_TRUE(g_calls.empty());

    parent.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child:Awake", "child:OnEnable"}));
    g_calls.clear();
    parent.SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child:OnDisable"}));
    g_calls.clear();
    parent.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child:OnEnable"})) << "Awake happens once";
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButStartsOnlyWhenEnabled) {
    GameObject& object = GameObject::Create("A");
    object.SetActive(false);
    Recorder& recorder = AddRecorder(object, "a");
    // Disabled while its object is still inactive, so that the first activation meets a behaviour
    // already switched off.
    recorder.SetEnabled(false);
    object.SetActive(true);
    // Two frames show that Start is held back for as long as the behaviour is disabled, not merely
    // delayed by one frame.
    world.Step(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Awake"}));
    g_calls.clear();
    recorder.SetEnabled(true);
    world.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
    GameObject& object = GameObject::Create("A");
    GameObject& child = GameObject::Create("Child");
    child.GetTransform().SetParent(&object.GetTransform());
    AddRecorder(object, "a");
    AddRecorder(child, "child");
    Ref<GameObject> ref = &object;
    Ref<GameObject> childRef = &child;
    world.Step();
    g_calls.clear();

    Destroy(object);
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    // Runs a whole frame before the destruction at its end, so updates may be recorded ahead of
    // the last calls.
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    // Takes just the four destruction calls. OnDisable goes through the whole tree, parent first,
    // before OnDestroy does the same.
    const std::vector<std::string> tail(g_calls.end() - 4, g_calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"a:OnDisable", "child:OnDisable", "a:OnDestroy", "child:OnDestroy"}));
}

// Destroys its own object or the victim at once, in the middle of the update pass. The Ref reads
// false after the victim dies, so later frames do not destroy it again.
class Killer : public Behaviour {
public:
    Ref<GameObject> victim;
    bool self = false;
    void Update() override {
        g_calls.push_back("killer:Update");
        if (self) {
            // Destroys the object this behaviour sits on, so nothing after this call may touch a
            // member.
            DestroyImmediate(GetGameObject());
        } else if (victim) {
            DestroyImmediate(*victim);
        }
    }
};

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateSkipsTheVictim) {
    // Creation order matters: the killer comes before the victim and updates first. Otherwise the
    // victim would already have had its Update and the count would not be 0.
    GameObject& killerObject = GameObject::Create("Killer");
    Killer& killer = killerObject.AddComponent<Killer>();
    GameObject& victim = GameObject::Create("Victim");
    AddRecorder(victim, "victim");
    killer.victim = &victim;
    GameObject& bystander = GameObject::Create("Bystander");
    AddRecorder(bystander, "bystander");
    world.Step();
    const auto updates = std::count(g_calls.begin(), g_calls.end(), "victim:Update");
    EXPECT_EQ(updates, 0);
    // The bystander comes after the removed victim, so this shows that the pass carries on beyond
    // the gap.
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "bystander:Update"), g_calls.end());
    EXPECT_FALSE(killer.victim);
}

TEST_F(LifecycleTest, DestroyingItselfInUpdateIsSafe) {
    GameObject& object = GameObject::Create("Self");
    object.AddComponent<Killer>().self = true;
    Ref<GameObject> ref = &object;
    GameObject& other = GameObject::Create("Other");
    AddRecorder(other, "other");
    // The object goes in the first frame and the second runs without it; the other recorder must
    // be updated in both, hence 2.
    world.Step(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "other:Update"), 2);
}

TEST_F(LifecycleTest, RefToDestroyedComponentReadsNull) {
    GameObject& object = GameObject::Create("A");
    Ref<Recorder> ref = &AddRecorder(object, "a");
    // Destroys the component alone; its object stays and no longer finds a Recorder.
    DestroyImmediate(*ref);
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    // A new object in the freed slot is not mistaken for the old one.
    GameObject& next = GameObject::Create("B");
    Recorder& fresh = AddRecorder(next, "b");
    EXPECT_FALSE(ref);
    EXPECT_NE(ref.Get(), &fresh);
}

TEST_F(LifecycleTest, ApplicationPauseReachesEveryAwakeComponent) {
    struct Pausable : Behaviour {
        int paused = 0;
        int resumed = 0;
        // The conditional yields one of the two counters itself, not a copy, so the increment
        // lands in the member.
        void OnApplicationPause(bool p) override { (p ? paused : resumed)++; }
    };
    GameObject& a = GameObject::Create("A");
    Pausable& pa = a.AddComponent<Pausable>();
    GameObject& b = GameObject::Create("B");
    Pausable& pb = b.AddComponent<Pausable>();
    // Deactivated after AddComponent, so this component has already woken when the pause arrives.
    b.SetActive(false);
    world.GetEngine().SendApplicationPause(true);
    world.GetEngine().SendApplicationPause(false);
    EXPECT_EQ(pa.paused, 1);
    EXPECT_EQ(pa.resumed, 1);
    EXPECT_EQ(pb.paused, 1) << "inactive objects hear it too";
}

TEST(TimeTest, FixedStepsFollowScaledTime) {
    struct Counter : Behaviour {
        int fixed = 0;
        float fixedDelta = 0.0f;
        void FixedUpdate() override {
            ++fixed;
            // Inside a fixed step DeltaTime reports the fixed step, 0.02, and not the frame's
            // 0.05.
            fixedDelta = Time::DeltaTime();
        }
    };
    // A 0.05 s frame holds two and a half fixed steps, so the remainder has to carry over:
    // dropping it would give 8 after four frames, not 10.
    Testing::TestWorld world(0.05f);
    Counter& counter = GameObject::Create("C").AddComponent<Counter>();
    world.Step(4); // 0.2 s -> 10 fixed steps of 0.02 s
    EXPECT_EQ(counter.fixed, 10);
    EXPECT_FLOAT_EQ(counter.fixedDelta, 0.02f);
    Time::SetTimeScale(0.0f);
    world.Step(10);
    EXPECT_EQ(counter.fixed, 10) << "time scale 0 runs no fixed step";
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    // Fourteen frames of 0.05 s make 0.7 s, ten of them at scale 0, so real time ignores the
    // scale. The limit leaves room for rounding.
    EXPECT_GT(Time::RealtimeSinceStartup(), 0.69f);
}

TEST(TimeTest, SlowFrameIsCapped) {
    // The frame is longer than the maximum delta: the scaled time is cut to that limit while the
    // unscaled time keeps the full 2 s.
    Testing::TestWorld world(2.0f);
    world.Step(2);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime());
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 2.0f);
}

} // namespace
