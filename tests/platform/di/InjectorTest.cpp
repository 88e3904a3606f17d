/*
 * Checks that a container fills components through their Inject visitor, whether it is handed one
 * component, an explicit list or a whole object tree. The fixture binds the services first; a test
 * then builds objects in a TestWorld, injects them and compares the pointers they received with
 * what Resolve returns. Injection is a separate call, so a component that is added but never
 * injected keeps its null fields.
 */
#include "platform/di/Injector.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/di/Container.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using namespace Platform;

class TimerService {};
class TruckService {};
struct RoadSettings {
    float width = 6.0f;
};
class WinCommand {
public:
    using Dependencies = Deps<TimerService>;
    explicit WinCommand(TimerService& timer) : timer(&timer) {}
    TimerService* timer;
};

class FinishController final : public Behaviour {
public:
    // The type of each field decides what is looked up. The order shows in errors: with only
    // TruckService bound, _truck succeeds and _winCommand is the first to fail, so its type is the
    // one reported.
    void Inject(Injector& in) override { in(_truck, _winCommand, _timerService, _road); }

    TruckService* _truck = nullptr;
    IFactory<WinCommand>* _winCommand = nullptr;
    TimerService* _timerService = nullptr;
    const RoadSettings* _road = nullptr;
};

// A bound scene component held as a Ref, and method injection from the visitor.
class CameraService final : public Behaviour {};
class GameView final : public Behaviour {
public:
    void Inject(Injector& in) override {
        in(_camera);
        // The arguments come from the parameter types of Construct, which may mix references and
        // pointers.
        in.Call(*this, &GameView::Construct);
    }
    void Construct(TimerService& timer, TruckService* truck) {
        _timer = &timer;
        _truck = truck;
    }
    Ref<CameraService> _camera;
    TimerService* _timer = nullptr;
    TruckService* _truck = nullptr;
};

class NeedsTimer final : public Component {
public:
    void Inject(Injector& in) override { in(_timer); }
    TimerService* _timer = nullptr;
};

class InjectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        container.BindSingle<TimerService>();
        container.BindSingle<TruckService>();
        container.BindInstance(road);
        container.BindIFactory<WinCommand>();
    }
    // Members are destroyed in reverse order, so the container goes first, while road, which it
    // hands out by address, and the world still exist.
    Testing::TestWorld world;
    RoadSettings road;
    Container container;
};

TEST_F(InjectorTest, VisitorFillsEveryListedField) {
    GameObject& object = GameObject::Create("Finish");
    auto& finish = object.AddComponent<FinishController>();
    container.Inject(finish);
    EXPECT_EQ(finish._truck, &container.Resolve<TruckService>());
    EXPECT_EQ(finish._timerService, &container.Resolve<TimerService>());
    EXPECT_EQ(finish._road, &road);
    ASSERT_EQ(finish._winCommand, &container.Resolve<IFactory<WinCommand>>());
    // Create gets the constructor argument from WinCommand's Dependencies list, so the command
    // shares the single TimerService already given to the component.
    EXPECT_EQ(finish._winCommand->Create()->timer, finish._timerService);
}

TEST_F(InjectorTest, RefFieldsAndMethodInjection) {
    auto& camera = GameObject::Create("Camera").AddComponent<CameraService>();
    // The binding has to exist before view is injected, because in(_camera) looks it up at that
    // moment.
    container.BindInstance(camera);
    auto& view = GameObject::Create("View").AddComponent<GameView>();
    container.Inject(view);
    EXPECT_EQ(view._camera.Get(), &camera);
    EXPECT_EQ(view._timer, &container.Resolve<TimerService>());
    EXPECT_EQ(view._truck, &container.Resolve<TruckService>());
    DestroyImmediate(camera.GetGameObject());
    EXPECT_EQ(view._camera, nullptr) << "a Ref field still reads null once its target dies";
}

TEST_F(InjectorTest, InjectGameObjectReachesEveryComponentBelowIncludingInactive) {
    GameObject& root = GameObject::Create("Root");
    GameObject& child = GameObject::Create("Child");
    GameObject& grandchild = GameObject::Create("Grandchild");
    child.GetTransform().SetParent(&root.GetTransform());
    grandchild.GetTransform().SetParent(&child.GetTransform());
    // Switching off the child also makes the grandchild inactive in the hierarchy, so two of the
    // three levels are inactive when the tree is injected.
    child.SetActive(false);
    // Two components of one type on the root show that the walk does not stop at the first match
    // on an object.
    std::vector<NeedsTimer*> all{&root.AddComponent<NeedsTimer>(), &root.AddComponent<NeedsTimer>(),
                                 &child.AddComponent<NeedsTimer>(), &grandchild.AddComponent<NeedsTimer>()};
    auto& outside = GameObject::Create("Outside").AddComponent<NeedsTimer>();

    container.InjectGameObject(root);
    for (NeedsTimer* component : all) {
        EXPECT_EQ(component->_timer, &container.Resolve<TimerService>()) << component->Name();
    }
    EXPECT_EQ(outside._timer, nullptr);
}

TEST_F(InjectorTest, InjectComponentsInjectsExactlyTheList) {
    GameObject& object = GameObject::Create("Object");
    auto& first = object.AddComponent<NeedsTimer>();
    auto& skipped = object.AddComponent<NeedsTimer>();
    auto& last = object.AddComponent<NeedsTimer>();
    // The null entry sits in the middle: it has to be skipped without ending the pass, or last
    // would stay empty.
    std::vector<Component*> list{&first, nullptr, &last};
    container.InjectComponents(list);
    EXPECT_NE(first._timer, nullptr);
    EXPECT_EQ(skipped._timer, nullptr);
    EXPECT_NE(last._timer, nullptr);
}

TEST(InjectorErrorTest, MissingFieldBindingNamesTheComponent) {
    Testing::TestWorld world;
    Container container;
    container.BindSingle<TruckService>();
    auto& finish = GameObject::Create("Finish").AddComponent<FinishController>();
    try {
        container.InjectGameObject(finish.GetGameObject());
        FAIL() << "expected a ResolutionError";
    } catch (const ResolutionError& error) {
        EXPECT_STREQ(error.what(), "Cannot resolve IFactory<WinCommand> for FinishController: no binding");
    }
}

} // namespace
