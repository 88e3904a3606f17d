/*
 * Checks that component and state behaviour names registered at startup create the right types,
 * and that a sequence loaded from scene text works with a live animator. The fixture fills a
 * registry for each test, and the loader uses that registry to turn the JSON into objects. Waking
 * is held back until the references between objects are resolved. The sequence then fires the
 * popup's Hide trigger, waits for the message from the end of the hiding state, and activates
 * another object before calling back. Control passes from the sequence to the animator through the
 * trigger and returns through the message receiver.
 */
#include "UnSec/UnSecComponents.h"

#include "UnSec/AnimationFloatParam.h"
#include "UnSec/CreateFromTemplate.h"
#include "UnSec/Delay.h"
#include "UnSec/DisableGoOnEnd.h"
#include "UnSec/EnableSceneObject.h"
#include "UnSec/GrabLength.h"
#include "UnSec/MessageAfterStart.h"
#include "UnSec/MessageBeforeEnd.h"
#include "UnSec/MessageOnEnd.h"
#include "UnSec/MessageOnStart.h"
#include "UnSec/MessageReceiver.h"
#include "UnSec/QuorvaneTriggerAnimation.h"
#include "UnSec/SetBool.h"
#include "UnSec/TriggerAnimation.h"
#include "UnSec/UniversalSequence.h"
#include "UnSec/WaitForMessage.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StateBehaviourRegistry.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/SceneFileLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace {
using Platform::GameObject;

class UnSecComponentsTest : public ::testing::Test {
protected:
    Testing::TestWorld world;
    Testing::LogCapture log;
    Platform::ComponentRegistry registry;
    // Built from registry, so it must be declared after it. Members are destroyed in reverse
    // order, which ends the scope while the registry still exists.
    Platform::ComponentRegistry::Scope scope{registry};

    void SetUp() override {
        registry.Register<Platform::Animator>("Animator");
        UnSec::RegisterUnSecComponents(registry);
    }
};

TEST_F(UnSecComponentsTest, EachNameMakesItsOwnType) {
    struct Row {
        const char* name;
        // A reference, because std::type_info cannot be copied. Objects returned by typeid last
        // until the program ends.
        const std::type_info& type;
    };
    const Row components[]{
        {"UniversalSequence", typeid(UnSec::UniversalSequence)},
        {"MessageReceiver", typeid(UnSec::MessageReceiver)},
        {"Delay", typeid(UnSec::Delay)},
        {"EnableSceneObject", typeid(UnSec::EnableSceneObject)},
        {"CreateFromTemplate", typeid(UnSec::CreateFromTemplate)},
        {"TriggerAnimation", typeid(UnSec::TriggerAnimation)},
        {"WaitForMessage", typeid(UnSec::WaitForMessage)},
        {"AnimationFloatParam", typeid(Quorvane::AnimationFloatParam)},
    };
    for (const Row& row : components) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<Platform::Component> component = registry.Create(row.name);
        // Must stop the test on null, since typeid on a dereferenced null pointer to a polymorphic
        // type throws std::bad_typeid. With an object present, typeid gives its dynamic type, not
        // the Component base.
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(typeid(*component), row.type);
    }
    // These come from the static StateBehaviourRegistry, not from the fixture's registry.
    // TriggerAnimation is in both tables and must give UnSec::TriggerAnimation as a component but
    // Quorvane::TriggerAnimation as a behaviour.
    const Row behaviours[]{
        {"MessageOnStart", typeid(UnSec::MessageOnStart)},
        {"MessageOnEnd", typeid(UnSec::MessageOnEnd)},
        {"MessageAfterStart", typeid(UnSec::MessageAfterStart)},
        {"MessageBeforeEnd", typeid(UnSec::MessageBeforeEnd)},
        {"GrabLength", typeid(UnSec::GrabLength)},
        {"SetBool", typeid(UnSec::SetBool)},
        {"TriggerAnimation", typeid(Quorvane::TriggerAnimation)},
        {"DisableGoOnEnd", typeid(Quorvane::DisableGoOnEnd)},
    };
    for (const Row& row : behaviours) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<Platform::StateMachineBehaviour> behaviour =
            Platform::StateBehaviourRegistry::Create(row.name);
        ASSERT_NE(behaviour, nullptr);
        EXPECT_EQ(typeid(*behaviour), row.type);
    }
    // Registering again is harmless.
    UnSec::RegisterUnSecComponents(registry);
    // SetUp has already registered everything once, so this also covers the second registration.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}

// A screen whose sequence hides a popup through its animation and goes on once the hide
// animation's end message arrives, all wired up in a scene file as a designer would.
constexpr const char* PopupScene = R"({"objects": [
  {"name": "Popup", "components": [
    {"type": "Animator",
     "_parameters": [{"name": "Hide", "type": "Trigger"}],
     "_states": [
       {"name": "Shown", "length": 1.0,
        "behaviours": [{"type": "MessageOnStart", "_message": "Showing"}],
        "transitions": [{"to": "Hiding", "conditions": [{"mode": "If", "parameter": "Hide"}]}]},
       {"name": "Hiding", "length": 0.2,
        "behaviours": [{"type": "MessageOnEnd", "_message": "Hidden"}, {"type": "DisableGoOnEnd"}],
        "transitions": [{"to": "Gone", "hasExitTime": true, "exitTime": 1.0}]},
       {"name": "Gone"}]},
    {"type": "MessageReceiver"}]},
  {"name": "Screen", "components": [
    {"type": "UniversalSequence", "_actionList": [
      {"ref": "Screen", "component": "TriggerAnimation"},
      null,
      {"ref": "Screen", "component": "WaitForMessage"},
      {"ref": "Screen", "component": "EnableSceneObject"}]},
    {"type": "TriggerAnimation", "_target": {"ref": "Popup", "component": "Animator"}, "_trigger": "Hide"},
    {"type": "WaitForMessage", "_target": {"ref": "Popup", "component": "MessageReceiver"}, "_message": "Hidden"},
    {"type": "EnableSceneObject", "_target": {"ref": "Next"}, "_enable": true}]},
  {"name": "Next", "active": false}
]})";

TEST_F(UnSecComponentsTest, ASequenceFromASceneFileFollowsThePopupsAnimation) {
    Platform::Scene& scene = world.GetEngine().Scenes().CreateScene("Screens");
    Platform::SceneFileLoader loader("scenes/Screens.json", registry,
                                     [](std::string_view, std::string& error) {
                                         error = "no templates here";
                                         return static_cast<GameObject*>(nullptr);
                                     });
    {
        // Screen refers to Next, which stands later in the text, and its action list names
        // components listed after the sequence itself. References are therefore resolved in a
        // second pass, and no object may wake before that pass is done.
        Platform::Engine::WakingSuspended suspended;
        std::string error;
        ASSERT_TRUE(loader.Build(PopupScene, scene, false, error)) << error;
        ASSERT_TRUE(loader.ResolveReferences(error)) << error;
    }
    ASSERT_EQ(loader.Roots().size(), 3u);
    for (GameObject* root : loader.Roots()) {
        world.GetEngine().Wake(*root);
    }
    // Roots keep the order of the scene text: 0 is Popup, 1 is Screen and 2 is Next.
    GameObject& popup = *loader.Roots()[0];
    GameObject& next = *loader.Roots()[2];
    auto* sequence = loader.Roots()[1]->GetComponent<UnSec::UniversalSequence>();
    ASSERT_NE(sequence, nullptr);
    // The null entry keeps its place in the list, so the size is 4 although only three actions can
    // run.
    ASSERT_EQ(sequence->ActionList().size(), 4u);

    world.Step();
    int done = 0;
    sequence->Run([&] { ++done; });
    // No frame has passed since Run, so TriggerAnimation ended at once, the null was skipped and
    // the wait began, all within that call.
    EXPECT_TRUE(dynamic_cast<UnSec::WaitForMessage*>(sequence->CurrentAction()) != nullptr);
    world.Step(10);
    EXPECT_TRUE(popup.ActiveSelf());
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(next.ActiveSelf());

    // The hiding state ends within these two steps. Its end message releases the wait,
    // EnableSceneObject activates Next and the callback runs once, while DisableGoOnEnd switches
    // the popup off.
    world.Step(2);
    EXPECT_FALSE(popup.ActiveSelf());
    EXPECT_TRUE(next.ActiveSelf());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}

} // namespace
