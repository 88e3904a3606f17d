/*
 * Checks the order in which a template factory builds an object: copy the template, inject every
 * component of the copy, and only then wake it. Zombie and ZombieHead append to one shared event
 * list from Inject and Awake, so a test can read the order across different objects. The factory
 * is bound with Clone as its copying function. Failed creations are judged by what they leave
 * behind: the object count, the waking state and the recorded events.
 */
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/di/Container.h"
#include "platform/di/Injector.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using namespace Platform;

// Shared by all tests here, because copies made by the factory have no link to the fixture. It
// must be cleared before a Create whose events are checked.
std::vector<std::string> g_events;

class TimerService {};
class TruckService {};

class Zombie final : public Behaviour {
public:
    void Inject(Injector& in) override {
        in(_timer);
        // Recorded after the visitor call, so a lookup that throws leaves no inject event for this
        // component.
        g_events.push_back("inject " + label);
    }
    void Awake() override {
        EXPECT_NE(_timer, nullptr) << label << " woke before it was injected";
        g_events.push_back("awake " + label);
    }
    std::string label;
    TimerService* _timer = nullptr;
};

class ZombieHead final : public Component {
public:
    void Inject(Injector& in) override {
        in(_truck);
        g_events.push_back("inject head");
    }
    void Awake() override {
        EXPECT_NE(_truck, nullptr) << "the head woke before it was injected";
        g_events.push_back("awake head");
    }
    TruckService* _truck = nullptr;
};

// Stands in for the asset layer's Instantiate: copies the tree by hand, waking nothing.
GameObject& Clone(const GameObject& original, Transform* parent) {
    GameObject& copy = GameObject::Create(original.Name());
    // Takes over the object's own flag only; the flags of its parents are copied by the calls that
    // copy those parents.
    copy.SetActiveSelfSilently(original.ActiveSelf());
    for (std::size_t i = 0; i < original.ComponentCount(); ++i) {
        const Component& component = original.GetComponentAt(i);
        // Only the label is carried over, so the copy starts with a null _timer even if the
        // original had one. Component types without a branch here are passed over, so a template
        // that uses a new type needs one.
        if (const auto* zombie = dynamic_cast<const Zombie*>(&component)) {
            copy.AddComponent<Zombie>().label = zombie->label;
        } else if (dynamic_cast<const ZombieHead*>(&component) != nullptr) {
            copy.AddComponent<ZombieHead>();
        }
    }
    // Each nested call hangs its finished copy under this one. For the Zombie template the outer
    // call makes Zombie and the inner call makes Head and attaches it.
    for (const Transform* child : original.GetTransform().Children()) {
        Clone(child->GetGameObject(), &copy.GetTransform());
    }
    if (parent != nullptr) {
        copy.GetTransform().SetParent(parent, false);
    }
    return copy;
}

class TemplateFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A template as the asset layer would hold it: built, never woken.
        Engine::WakingSuspended suspended;
        // Built while waking is suspended: an Awake on the template would find _timer null and
        // fail the check in Zombie.
        zombieTemplate = &GameObject::Create("Zombie");
        zombieTemplate->AddComponent<Zombie>().label = "body";
        GameObject& head = GameObject::Create("Head");
        head.GetTransform().SetParent(&zombieTemplate->GetTransform(), false);
        head.AddComponent<ZombieHead>();
        // Has no Zombie, which makes it the template for the failing lookup case.
        crateTemplate = &GameObject::Create("Crate");
        g_events.clear();
    }

    // Kept out of SetUp so that a test can also leave the services unbound.
    void BindServices() {
        container.BindSingle<TimerService>();
        container.BindSingle<TruckService>();
    }

    Testing::TestWorld world;
    Container container;
    GameObject* zombieTemplate = nullptr;
    GameObject* crateTemplate = nullptr;
};

TEST_F(TemplateFactoryTest, InjectsEveryComponentOfTheCopyBeforeAnyAwake) {
    BindServices();
    container.BindTemplateFactory<Zombie>(Clone);
    GameObject& horde = GameObject::Create("Horde");

    Zombie& zombie =
        container.Resolve<ITemplateFactory<Zombie>>().Create(*zombieTemplate, &horde.GetTransform());

    // Both injects come before both awakes, parent before child each time. An order such as inject
    // body, awake body, inject head would mean that the body woke while the head was still empty.
    EXPECT_EQ(g_events, (std::vector<std::string>{"inject body", "inject head", "awake body", "awake head"}));
    GameObject& copy = zombie.GetGameObject();
    EXPECT_NE(&copy, zombieTemplate);
    EXPECT_EQ(copy.GetTransform().Parent(), &horde.GetTransform());
    EXPECT_TRUE(zombie.IsAwake());
    EXPECT_TRUE(zombie.Enabled());
    EXPECT_EQ(zombie._timer, &container.Resolve<TimerService>());
    EXPECT_EQ(copy.GetComponentInChildren<ZombieHead>()->_truck, &container.Resolve<TruckService>());
    EXPECT_EQ(zombieTemplate->GetComponent<Zombie>()->_timer, nullptr) << "the template is left alone";
    // Create must give back the waking state it found, or objects made later would stay asleep.
    EXPECT_FALSE(world.GetEngine().IsWakingSuspended());

    world.Step();
    g_events.clear();
    Zombie& second = container.Resolve<ITemplateFactory<Zombie>>().Create(*zombieTemplate);
    EXPECT_NE(&second, &zombie);
    EXPECT_EQ(second.GetTransform().Parent(), nullptr);
    // A second copy runs the full sequence again: two injects and two awakes.
    EXPECT_EQ(g_events.size(), 4u);
}

TEST_F(TemplateFactoryTest, ReturnsTheComponentFromADescendantOfTheCopy) {
    BindServices();
    // The factory is bound to the child's component type, yet the whole Zombie template is still
    // copied.
    container.BindTemplateFactory<ZombieHead>(Clone);
    ZombieHead& head = container.Resolve<ITemplateFactory<ZombieHead>>().Create(*zombieTemplate);
    EXPECT_EQ(head.GetGameObject().Name(), "Head");
    // Comparing the parents' Zombie components shows that the returned head belongs to the copy
    // and not to the template.
    EXPECT_NE(head.GetTransform().Parent()->GetGameObject().GetComponent<Zombie>(),
              zombieTemplate->GetComponent<Zombie>());
    EXPECT_TRUE(head.IsAwake());
}

TEST_F(TemplateFactoryTest, CopyCreatedDuringALoadWaitsForTheLoaderToWakeIt) {
    BindServices();
    container.BindTemplateFactory<Zombie>(Clone);
    Zombie* zombie = nullptr;
    {
        // An outer suspension is already in force when Create runs, and finishing Create must not
        // lift it.
        Engine::WakingSuspended loading;
        zombie = &container.Resolve<ITemplateFactory<Zombie>>().Create(*zombieTemplate);
        EXPECT_FALSE(zombie->IsAwake());
    }
    // Does the loader's part by hand, once the suspension has ended.
    world.GetEngine().Wake(zombie->GetGameObject());
    EXPECT_TRUE(zombie->IsAwake());
}

TEST_F(TemplateFactoryTest, FailedCreateDestroysTheCopyWithoutWakingIt) {
    struct Case {
        const char* name;
        // Also selects the template. True uses the crate, so the services are there and only the
        // component lookup fails; false uses the zombie, so injection fails.
        bool bindServices;
        const char* message;
    };
    const Case cases[] = {
        {"template without the component", true,
         "Cannot create Zombie from template 'Crate': the copy has no Zombie"},
        {"dependency missing", false, "Cannot resolve TimerService for Zombie: no binding"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh container for each case keeps the services bound in the first from satisfying
        // the second.
        Container local;
        if (c.bindServices) {
            local.BindSingle<TimerService>();
            local.BindSingle<TruckService>();
        }
        local.BindTemplateFactory<Zombie>(Clone);
        const std::size_t objectsBefore = world.GetEngine().ObjectCount();
        g_events.clear();
        try {
            local.Resolve<ITemplateFactory<Zombie>>().Create(c.bindServices ? *crateTemplate
                                                                            : *zombieTemplate);
            ADD_FAILURE() << "expected a ResolutionError";
        } catch (const ResolutionError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // A leftover copy of the Zombie template would add two objects, the body and the head.
        EXPECT_EQ(world.GetEngine().ObjectCount(), objectsBefore);
        EXPECT_FALSE(world.GetEngine().IsWakingSuspended());
        for (const std::string& event : g_events) {
            // Searching backwards from index 0 can match only at the start, so this is a prefix
            // test. Inject events are allowed, because injection may have run before the failure.
            EXPECT_EQ(event.rfind("awake", 0), std::string::npos) << event;
        }
    }
}

TEST_F(TemplateFactoryTest, BindingWithoutAnInstantiateFunctionIsRefused) {
    // The refusal comes when binding, not at the first Create, and leaves no binding behind.
    EXPECT_THROW(container.BindTemplateFactory<Zombie>(nullptr), ResolutionError);
    EXPECT_FALSE(container.HasBinding<ITemplateFactory<Zombie>>());
}

} // namespace
