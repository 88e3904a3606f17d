/*
 * Checks button bindings stored as data: a target component, an operation name and at most one
 * argument, looked up in MethodRegistry when the button is pressed. StartScreen plays the target
 * and writes down the calls it receives, so tests can compare their order and arguments. Bindings
 * are first made in code, including broken ones whose messages are compared word for word, and at
 * the end loaded from a scene description. Component types and operations must both be registered
 * before a scene is built or a binding checked, which SetUp does.
 */
#include "UiTestScene.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/SceneFileLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/MethodRegistry.h"
#include "platform/ui/PersistentCallList.h"
#include "platform/ui/UiComponents.h"

namespace {

using namespace UiTesting;
using Platform::Button;
using Platform::MethodRegistry;
using Platform::PersistentArgument;
using Platform::PersistentCall;
using Platform::PersistentCallList;

// A screen with operations a button can be bound to; writes down each call.
class StartScreen : public Platform::Behaviour {
public:
    // Each operation appends its name and argument as text, so one comparison covers which
    // operations ran, in what order and with what values.
    std::vector<std::string> calls;
    void StartLevel() { calls.push_back("StartLevel()"); }
    void ForceStartLevel(int level) { calls.push_back("ForceStartLevel(" + std::to_string(level) + ")"); }
    void SetVolume(float volume) { calls.push_back("SetVolume(" + std::to_string(volume) + ")"); }
    void SetPlayer(const std::string& name) { calls.push_back("SetPlayer(" + name + ")"); }
    void SetMuted(bool muted) {
        calls.push_back(std::string("SetMuted(") + (muted ? "true" : "false") + ")");
    }
};

// Inherits the screen's operations.
class BonusScreen final : public StartScreen {};

// The component registry belongs to one test, while the method registry is global and has to be
// cleaned up by hand.
class PersistentCallTest : public UiTest {
protected:
    Platform::ComponentRegistry registry;
    // Declared after the registry it refers to, so it is destroyed while that registry still
    // exists.
    Platform::ComponentRegistry::Scope scope{registry};
    Testing::LogCapture log;

    void SetUp() override {
        UiTest::SetUp();
        Platform::RegisterUiComponents(registry);
        registry.Register<StartScreen>("StartScreen");
        registry.Register<BonusScreen>("BonusScreen");
        MethodRegistry& methods = MethodRegistry::Global();
        // Operations are registered for StartScreen alone. BonusScreen gets a component name above
        // but no operations, which the test of derived types relies on.
        methods.Register<StartScreen>("StartLevel", &StartScreen::StartLevel);
        methods.Register<StartScreen>("ForceStartLevel", &StartScreen::ForceStartLevel);
        methods.Register<StartScreen>("SetVolume", &StartScreen::SetVolume);
        methods.Register<StartScreen>("SetPlayer", &StartScreen::SetPlayer);
        methods.Register<StartScreen>("SetMuted", &StartScreen::SetMuted);
    }
    void TearDown() override {
        // The global registry outlives the test, so these entries are removed before the next
        // SetUp adds them again.
        MethodRegistry::Global().Unregister<StartScreen>();
        UiTest::TearDown();
    }

    // Canvas/Start/Play: a button under a start screen.
    struct Scene {
        // Plain pointers into the test world, valid only while the objects live. Inside the
        // fixture this struct hides Platform::Scene, so the engine's type has to be written with
        // its namespace.
        GameObject* canvas;
        StartScreen* screen;
        Button* button;
    };
    static Scene MakeScene() {
        GameObject& canvas = MakeCanvas();
        // The object names matter: expected error messages contain the path Canvas/Start/Play.
        GameObject& start = MakeRect(canvas, "Start", {0, 0}, {720, 1280}, false);
        GameObject& play = MakeRect(start, "Play", {100, 100}, {200, 100});
        return Scene{&canvas, &start.AddComponent<StartScreen>(), &play.AddComponent<Button>()};
    }
    // Sets the kind of argument but not its value. A caller that passes Int, Float, String or Bool
    // fills in the matching field afterwards if the value matters.
    static PersistentCall Call(Platform::Component* target, std::string method,
                               PersistentArgument argument = PersistentArgument::None) {
        PersistentCall call;
        call.target = target;
        call.method = std::move(method);
        call.argument = argument;
        return call;
    }
};

TEST_F(PersistentCallTest, EachArgumentKindReachesItsOperation) {
    Scene scene = MakeScene();
    PersistentCallList& list = scene.button->PersistentOnClick();
    list.calls.push_back(Call(scene.screen, "StartLevel"));
    list.calls.push_back(Call(scene.screen, "ForceStartLevel", PersistentArgument::Int));
    // Refers to the call just added, so each value has to be set before the next push.
    list.calls.back().intArgument = 7;
    list.calls.push_back(Call(scene.screen, "SetVolume", PersistentArgument::Float));
    list.calls.back().floatArgument = 0.25f;
    list.calls.push_back(Call(scene.screen, "SetPlayer", PersistentArgument::String));
    list.calls.back().stringArgument = "Ada";
    list.calls.push_back(Call(scene.screen, "SetMuted", PersistentArgument::Bool));
    list.calls.back().boolArgument = true;

    // Starts with text in it to show that a successful check clears the string.
    std::string problem = "stale";
    EXPECT_TRUE(scene.button->CheckBindings(problem));
    EXPECT_EQ(problem, "");
    int runtime = 0;
    Platform::Subscription listener = scene.button->OnClick.Subscribe([&] {
        // The screen's list is still empty when the runtime listener runs, which proves that the
        // stored calls come after it.
        EXPECT_TRUE(scene.screen->calls.empty()) << "runtime listeners run first";
        ++runtime;
    });
    Click({150, 150});
    EXPECT_EQ(runtime, 1);
    // Calls run in list order. The volume has six decimals because std::to_string always writes
    // them.
    EXPECT_EQ(scene.screen->calls,
              (std::vector<std::string>{"StartLevel()", "ForceStartLevel(7)", "SetVolume(0.250000)",
                                        "SetPlayer(Ada)", "SetMuted(true)"}));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}

// Both screens sit on the same object, so the empty list of the plain one shows that the call goes
// to the exact component bound and not to the first StartScreen found there.
TEST_F(PersistentCallTest, AnOperationRegisteredOnABaseTypeServesDerivedTypes) {
    Scene scene = MakeScene();
    BonusScreen& bonus = scene.screen->GetGameObject().AddComponent<BonusScreen>();
    scene.button->PersistentOnClick().calls.push_back(Call(&bonus, "StartLevel"));
    scene.button->Press();
    EXPECT_EQ(bonus.calls, std::vector<std::string>{"StartLevel()"});
    EXPECT_TRUE(scene.screen->calls.empty());
}

// The four cases are a misspelt name, a known name with the wrong argument kind, a missing target
// and a target type with no operations. The check and the click must give the same message.
TEST_F(PersistentCallTest, BrokenBindingsLogOneErrorEachAndTheRestStillRun) {
    Scene scene = MakeScene();
    struct Case {
        PersistentCall call;
        std::string message;
    };
    std::vector<Case> cases;
    cases.push_back({Call(scene.screen, "StartLevl"),
                     "Button 'Canvas/Start/Play': StartScreen has no operation 'StartLevl()'"});
    cases.push_back(
        {Call(scene.screen, "StartLevel", PersistentArgument::Int),
         "Button 'Canvas/Start/Play': StartScreen has no operation 'StartLevel(int)' (it has one of that "
         "name with another argument)"});
    cases.push_back(
        {Call(nullptr, "StartLevel"), "Button 'Canvas/Start/Play': the target of 'StartLevel()' is not set"});
    // A target type without any operations, by its registered name.
    cases.push_back(
        {Call(scene.button, "Press"), "Button 'Canvas/Start/Play': Button has no operation 'Press()'"});

    for (const Case& c : cases) {
        PersistentCallList& list = scene.button->PersistentOnClick();
        // The working call comes second, so it is reached only if the broken one before it does
        // not end the run.
        list.calls = {c.call, Call(scene.screen, "StartLevel")};
        scene.screen->calls.clear();
        log.Clear();
        std::string problem;
        // The button is passed so that the message can begin with its type and path.
        EXPECT_FALSE(list.Check(problem, scene.button));
        EXPECT_EQ(problem, c.message);
        Click({150, 150});
        // The log was cleared before the check, so one error for check and click together means
        // that the check reports through its string and does not log.
        ASSERT_EQ(log.Count(Platform::LogLevel::Error), 1u) << c.message;
        EXPECT_EQ(log.Lines()[0].message, c.message);
        EXPECT_EQ(scene.screen->calls, std::vector<std::string>{"StartLevel()"}) << c.message;
    }
}

TEST_F(PersistentCallTest, ADestroyedTargetIsReportedAndSkipped) {
    Scene scene = MakeScene();
    // The target gets an object of its own, so it can be destroyed while the button and its screen
    // live on.
    GameObject& other = MakeRect(*scene.canvas, "Other", {0, 0}, {1, 1}, false);
    StartScreen& doomed = other.AddComponent<StartScreen>();
    scene.button->PersistentOnClick().calls = {Call(&doomed, "StartLevel")};
    std::string problem;
    EXPECT_TRUE(scene.button->CheckBindings(problem)) << problem;
    world.GetEngine().DestroyImmediate(other);

    // The binding still holds its destroyed target, and the message tells this apart from a target
    // that was never set.
    EXPECT_FALSE(scene.button->CheckBindings(problem));
    EXPECT_EQ(problem, "Button 'Canvas/Start/Play': the target of 'StartLevel()' is destroyed");
    // Pressing with a dead target logs the problem and makes no call on it. The two checks before
    // it logged nothing, so the count is 1.
    scene.button->Press();
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("the target of 'StartLevel()' is destroyed"));
}

// The same tree that MakeScene builds, with Play at 100..300 x 100..200. References name an object
// by its path from the root and a component by its registered type. The first call carries the
// integer 3; the second gives no argument kind and must load as a call without one.
constexpr const char* StartScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Start", "components": [{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1],
                                      "_sizeDelta": [0, 0]},
                                     {"type": "StartScreen"}], "children": [
      {"name": "Play", "components": [
        {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [0, 0], "_pivot": [0, 0],
         "_anchoredPosition": [100, 100], "_sizeDelta": [200, 100]},
        {"type": "Image", "_sprite": "RoundedRect"},
        {"type": "Button", "_targetGraphic": {"ref": "Canvas/Start/Play", "component": "Image"},
         "_onClick": {"_calls": [
           {"_target": {"ref": "Canvas/Start", "component": "StartScreen"}, "_method": "ForceStartLevel",
            "_argument": "Int", "_int": 3},
           {"_target": {"ref": "Canvas/Start", "component": "StartScreen"}, "_method": "StartLevel"}]}}]}]}]}
]})";

// Takes the whole path from text to click: build the objects, connect their references, wake them,
// then press the button and read what the screen received.
TEST_F(PersistentCallTest, ASceneFileBindsAButtonToItsScreen) {
    Platform::Scene& scene = world.GetEngine().Scenes().CreateScene("Start");
    Platform::SceneFileLoader loader("scenes/Start.json", registry, nullptr);
    {
        // Holds back waking until the block ends, so components do not wake while their references
        // are still unresolved. Building has to come first, since a reference can only be resolved
        // once its object exists.
        Platform::Engine::WakingSuspended suspended;
        std::string error;
        ASSERT_TRUE(loader.Build(StartScene, scene, false, error)) << error;
        ASSERT_TRUE(loader.ResolveReferences(error)) << error;
    }
    ASSERT_EQ(loader.Roots().size(), 1u);
    // Waking starts at the root, after the suspension above has ended.
    world.GetEngine().Wake(*loader.Roots()[0]);
    GameObject& canvas = *loader.Roots()[0];
    auto* button = canvas.GetTransform().Find("Start/Play")->GetGameObject().GetComponent<Button>();
    auto* screen = canvas.GetTransform().Find("Start")->GetGameObject().GetComponent<StartScreen>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(button->PersistentOnClick().calls.size(), 2u);
    // The target graphic is a reference too, so this shows that references outside the call list
    // are resolved as well.
    EXPECT_NE(button->TargetGraphic(), nullptr);
    std::string problem;
    EXPECT_TRUE(button->CheckBindings(problem)) << problem;

    Click({150, 150});
    // The calls arrive in the order of the scene text, with the integer intact.
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"ForceStartLevel(3)", "StartLevel()"}));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}

} // namespace
