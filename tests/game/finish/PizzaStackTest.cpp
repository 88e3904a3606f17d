/*
 * Runs a pile of pizza boxes on a truck in a physics world. Boxes added or removed through
 * PizzaService become hinged bodies on the PizzaStack, and StatService carries the same count.
 * SetUp builds a box template and a truck with a base box, injects the shared services and then
 * wakes the truck. A removed box tumbles for a while, counts as pooled from the start and is
 * reused before a new one is made. The pickup tests add a trigger that reaches the same stack when
 * a collider of its mask drives through.
 */
#include "finish/PizzaStack.h"

#include "core/StatService.h"
#include "finish/FinishComponents.h"
#include "finish/PickupPizzaView.h"
#include "finish/PizzaBox.h"
#include "finish/PizzaService.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/di/Container.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/FieldSetter.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Platform::GameObject;
using Platform::Vector3;
using Quorvane::PickupPizzaView;
using Quorvane::PizzaBox;
using Quorvane::PizzaStack;

constexpr int TruckLayer = 2;
constexpr int OtherLayer = 3;
// Given in the truck's frame. The truck starts at the origin, so tests can compare it with world
// positions as well.
const Vector3 BasePosition(0.0f, 2.3f, -1.4f);

// A truck body (kinematic, so the test moves it) with the stack on a child and its base box on the
// roof; boxes come from a template like the shipped one: body, box collider, limited hinge and an
// anchor on top.
class PizzaStackTest : public ::testing::Test {
protected:
    Testing::TestWorld world;
    Platform::PhysicsWorld physics;
    Platform::ComponentRegistry registry;
    Platform::ComponentRegistry::Scope registryScope{registry};
    Quorvane::Services::StatService stats;
    // Built from stats, which therefore has to be declared above it.
    Quorvane::Services::PizzaService pizza{stats};
    Quorvane::Services::PizzaService::Settings settings;
    Platform::Container container;
    GameObject* truck = nullptr;
    PizzaStack* stack = nullptr;
    PizzaBox* base = nullptr;

    void SetUp() override {
        // The physics module joins the engine before the first body or collider is created.
        world.GetEngine().AddModule(physics);
        Platform::RegisterPhysicsComponents(registry);
        Quorvane::RegisterFinishComponents(registry);
        container.BindInstance(stats);
        container.BindInstance(pizza);
        container.BindInstance(settings);

        GameObject& box = GameObject::Create("PizzaBox");
        // Inactive, so the template does not fall or collide as a body of its own.
        box.SetActive(false);
        box.SetLayer(TruckLayer);
        box.AddComponent<Platform::Rigidbody>().SetMass(3.0f);
        auto& collider = box.AddComponent<Platform::BoxCollider>();
        collider.SetSize(Vector3(0.8f, 0.34f, 0.8f));
        // Half of the 0.34 m height, which puts the bottom face at the box's origin: a box placed
        // on an anchor stands on it.
        collider.SetCenter(Vector3(0.0f, 0.17f, 0.0f));
        auto& hinge = box.AddComponent<Platform::HingeJoint>();
        // Turning about z lets a box tip sideways, along x, the direction in which the sway test
        // moves the truck.
        hinge.SetAxis(Vector3(0.0f, 0.0f, 1.0f));
        hinge.SetUseLimits(true);
        // Top stays at the box's origin here, so the spacing of 0.4 m that the tests expect does
        // not come from the template.
        GameObject& top = GameObject::Create("Top");
        top.GetTransform().SetParent(&box.GetTransform(), false);
        auto& boxView = box.AddComponent<PizzaBox>();
        EXPECT_TRUE(Testing::SetField(boxView, "_rigidbody", &box));
        EXPECT_TRUE(Testing::SetField(boxView, "_joint", &box));
        EXPECT_TRUE(Testing::SetField(boxView, "_anchor", &top.GetTransform()));
        EXPECT_TRUE(Testing::SetField(boxView, "_collider", &box));
        EXPECT_TRUE(Testing::SetField(settings, "_pizzaTemplate", &box));

        {
            // Holds back waking while the truck is put together. Without it components could wake
            // before their fields are set and the services injected.
            Platform::Engine::WakingSuspended suspended;
            truck = &GameObject::Create("Truck");
            truck->SetLayer(TruckLayer);
            auto& body = truck->AddComponent<Platform::Rigidbody>();
            body.SetKinematic(true);
            GameObject& pile = GameObject::Create("Pizza");
            pile.GetTransform().SetParent(&truck->GetTransform(), false);
            GameObject& baseObject = GameObject::Create("Base");
            baseObject.GetTransform().SetParent(&pile.GetTransform(), false);
            baseObject.GetTransform().SetLocalPosition(BasePosition);
            GameObject& baseTop = GameObject::Create("Top");
            baseTop.GetTransform().SetParent(&baseObject.GetTransform(), false);
            // The base gets a body and an anchor but no joint: it is what the first box is hinged
            // to, not a box of the pile, and Count() leaves it out.
            base = &baseObject.AddComponent<PizzaBox>();
            EXPECT_TRUE(Testing::SetField(*base, "_rigidbody", truck));
            EXPECT_TRUE(Testing::SetField(*base, "_anchor", &baseTop.GetTransform()));
            stack = &pile.AddComponent<PizzaStack>();
            EXPECT_TRUE(Testing::SetField(*stack, "_own", &baseObject));
            // Injection comes before Wake, so the components find their services when they start.
            container.InjectGameObject(*truck);
        }
        // The suspension has ended with the block above, and the finished truck is woken as a
        // whole.
        world.GetEngine().Wake(*truck);
    }

    // Boxes in use and boxes in the pool are both children of the stack, so an unchanged number
    // means that no box was copied.
    std::size_t StackChildren() const { return stack->GetTransform().Children().size(); }
    std::vector<float> LimitsFromTop() const {
        std::vector<float> limits;
        stack->ForEachFromTop([&](PizzaBox& box) { limits.push_back(box.Joint()->Limits().max); });
        return limits;
    }
};

TEST_F(PizzaStackTest, TheFirstBoxSitsOnTheBaseAndEachFurtherOneConnectDistanceAbove) {
    pizza.AddPizza(1);
    ASSERT_EQ(stack->Count(), 1);
    // Index 0 is the lowest box; higher indices lie further up.
    PizzaBox& first = *stack->At(0);
    EXPECT_TRUE(first.GetGameObject().ActiveSelf());
    EXPECT_LT(Platform::Math::Distance(first.GetTransform().Position(), BasePosition), 1e-5f);
    EXPECT_EQ(first.Joint()->ConnectedBody(), truck->GetComponent<Platform::Rigidbody>());
    // The base names the truck's body: the connected anchor is the base's anchor in the truck's frame.
    EXPECT_LT(Platform::Math::Distance(first.Joint()->ConnectedAnchor(), BasePosition), 1e-5f);

    pizza.AddPizza(2);
    ASSERT_EQ(stack->Count(), 3);
    EXPECT_EQ(stats.PizzaCount(), 3);
    for (int i = 1; i < 3; ++i) {
        PizzaBox& box = *stack->At(i);
        PizzaBox& below = *stack->At(i - 1);
        const Vector3 rise = box.GetTransform().Position() - below.GetTransform().Position();
        // The step of 0.4 m is more than the box height of 0.34 m, so neighbours start 0.06 m
        // apart instead of overlapping.
        EXPECT_LT(Platform::Math::Distance(rise, Vector3(0.0f, 0.4f, 0.0f)), 1e-5f) << "box " << i;
        EXPECT_EQ(box.Joint()->ConnectedBody(), below.Rigidbody()) << "box " << i;
        EXPECT_LT(Platform::Math::Distance(box.Joint()->ConnectedAnchor(), Vector3(0.0f, 0.4f, 0.0f)), 1e-5f);
    }
    // The hinge is looked for in the physics world after a frame has run, not straight after the
    // call that added the box.
    world.Step();
    EXPECT_TRUE(stack->At(2)->Joint()->IsCreated()) << "a real hinge in the physics world";
}

TEST_F(PizzaStackTest, HingeLimitsFallFromTheTopBoxDown) {
    struct Case {
        int count;
        std::vector<float> fromTop;
    };
    // With n boxes, box i from the top gets 3 * (n - i) / n degrees: for four that is 3, 2.25, 1.5
    // and 0.75. The last case shrinks the pile from 4 to 2, so limits have to be worked out again
    // on removal as well.
    const Case cases[] = {{1, {3.0f}}, {2, {3.0f, 1.5f}}, {4, {3.0f, 2.25f, 1.5f, 0.75f}}, {2, {3.0f, 1.5f}}};
    for (const Case& c : cases) {
        // The cases share one pile, which is grown or shrunk to the wanted count.
        if (c.count > stack->Count()) {
            pizza.AddPizza(c.count - stack->Count());
        } else {
            pizza.RemovePizza(stack->Count() - c.count);
        }
        const std::vector<float> limits = LimitsFromTop();
        ASSERT_EQ(limits.size(), c.fromTop.size());
        for (std::size_t i = 0; i < limits.size(); ++i) {
            EXPECT_NEAR(limits[i], c.fromTop[i], 1e-5f) << c.count << " boxes, box " << i << " from the top";
        }
        stack->ForEachFromTop([](PizzaBox& box) {
            EXPECT_FLOAT_EQ(box.Joint()->Limits().min, -box.Joint()->Limits().max);
            EXPECT_FLOAT_EQ(box.Joint()->Limits().bounceMinVelocity, 0.2f);
        });
    }
}

TEST_F(PizzaStackTest, RemovedBoxesArePooledAndReusedBeforeANewOneIsMade) {
    pizza.AddPizza(5);
    const std::size_t children = StackChildren();
    const int pooled = stack->PoolCount();
    // The two upper boxes are remembered now, because At() no longer reaches them once they are
    // removed.
    PizzaBox* fourth = stack->At(3);
    PizzaBox* fifth = stack->At(4);
    pizza.RemovePizza(2);
    EXPECT_EQ(stack->Count(), 3);
    // Falling boxes are part of the pool count at once, before they have been switched off.
    EXPECT_EQ(stack->PoolCount(), pooled + 2);
    EXPECT_EQ(stats.PizzaCount(), 3);
    EXPECT_EQ(stack->FallingCount(), 2) << "knocked off, they tumble first";
    // Long enough for the fall to end, after which the boxes are inactive.
    world.RunFor(1.6f);
    EXPECT_EQ(stack->FallingCount(), 0);
    EXPECT_FALSE(fourth->GetGameObject().ActiveSelf());
    EXPECT_FALSE(fifth->GetGameObject().ActiveSelf());
    // Two boxes were freed, so the front places are 0 and 1.
    EXPECT_LT(fourth->GetTransform().GetSiblingIndex(), 2) << "freed boxes move to the front";

    pizza.AddPizza(1);
    EXPECT_EQ(StackChildren(), children) << "no new box while the pool holds one";
    PizzaBox* added = stack->At(3);
    // Either box may come back first; the test leaves the order within the pool open.
    EXPECT_TRUE(added == fourth || added == fifth);
    EXPECT_TRUE(added->GetGameObject().ActiveSelf());
    // A reused box must be hinged to its present neighbour, whatever it was joined to before.
    EXPECT_EQ(added->Joint()->ConnectedBody(), stack->At(2)->Rigidbody());
    EXPECT_EQ(stack->PoolCount(), pooled + 1);
}

TEST_F(PizzaStackTest, AKnockedOffBoxTumblesOffTheTruckFreeOfItsHingeAndIsTakenBackIfNeeded) {
    pizza.AddPizza(3);
    // A few frames let the pile settle, so the position taken below is one at rest.
    world.Step(10);
    PizzaBox* top = stack->At(2);
    const Vector3 before = top->GetTransform().Position();
    pizza.RemovePizza(1);
    EXPECT_FALSE(top->Joint()->Enabled());
    EXPECT_EQ(top->GetGameObject().Layer(), 9) << "on the fall layer: no pickup takes it";
    world.RunFor(0.5f);
    EXPECT_TRUE(top->GetGameObject().ActiveSelf());
    const Vector3 fallen = top->GetTransform().Position() - before;
    EXPECT_LT(fallen.z, -0.5f) << "over the tailgate";
    EXPECT_LT(fallen.y, -0.3f) << "and down";
    // The removed box stood on this anchor, so its old position shows whether the box beneath has
    // moved.
    EXPECT_LT(Platform::Math::Distance(stack->At(1)->Anchor()->Position(), before), 0.05f)
        << "the rest of the pile stays";

    // Needed again mid-fall: back on the pile, hinged and on its layer.
    pizza.AddPizza(1);
    // The same object returns although it is still falling, which also takes it off the falling
    // list.
    EXPECT_EQ(stack->At(2), top);
    EXPECT_EQ(stack->FallingCount(), 0);
    EXPECT_TRUE(top->Joint()->Enabled());
    EXPECT_EQ(top->GetGameObject().Layer(), TruckLayer);
    world.Step(10);
    EXPECT_TRUE(top->Joint()->IsCreated());
    EXPECT_LT(Platform::Math::Distance(top->GetTransform().Position(), stack->At(1)->Anchor()->Position()),
              0.05f);
    // Half a degree is allowed on top, since the solver's limits are soft.
    EXPECT_LE(std::abs(top->Joint()->Angle()), top->Joint()->Limits().max + 0.5f);
}

TEST_F(PizzaStackTest, TheTruckBringsMaxStackBoxesSoPickupsUpToThatHeightCopyNothing) {
    // Taken before the first pizza: the boxes made in advance are already children.
    const std::size_t children = StackChildren();
    EXPECT_EQ(stack->PoolCount(), settings.MaxStack());
    pizza.AddPizza(settings.MaxStack());
    EXPECT_EQ(StackChildren(), children);
    EXPECT_EQ(stack->PoolCount(), 0);
    pizza.AddPizza(1);
    EXPECT_EQ(stack->Count(), settings.MaxStack() + 1) << "the pile has no upper bound";
    // One box beyond the prepared number costs exactly one copy.
    EXPECT_EQ(StackChildren(), children + 1);
}

TEST_F(PizzaStackTest, RemovingMoreThanCarriedEmptiesTheStackAndTheCountStopsAtZero) {
    pizza.AddPizza(2);
    const int pooled = stack->PoolCount();
    // Removing none is accepted and leaves the pile alone.
    pizza.RemovePizza(0);
    EXPECT_EQ(stack->Count(), 2);
    pizza.RemovePizza(5);
    EXPECT_EQ(stack->Count(), 0);
    EXPECT_EQ(stats.PizzaCount(), 0);
    // Five were asked for but two were there, so the pool grows by two.
    EXPECT_EQ(stack->PoolCount(), pooled + 2);
}

TEST_F(PizzaStackTest, TheStackSwaysWithinItsLimitsWhenTheTruckTurnsAndBrakes) {
    pizza.AddPizza(2);
    world.Step(10);
    auto* body = truck->GetComponent<Platform::Rigidbody>();
    float largest = 0.0f;
    // The target is kept in the test and moved on each frame, not read back from the body.
    Vector3 position = truck->GetTransform().Position();
    float speed = 0.0f;
    // 75 frames of speeding up and 75 of braking at the same rate bring the truck back to rest at
    // the end.
    for (int frame = 0; frame < 150; ++frame) {
        // Sideways at 5 m/s² and then braking at the same rate: the pile leans against the change.
        speed += (frame < 75 ? 5.0f : -5.0f) * world.FrameTime();
        position.x += speed * world.FrameTime();
        // MovePosition gives a kinematic body a velocity that the hinges feel; writing the
        // transform would just teleport it.
        body->MovePosition(position);
        world.Step();
        stack->ForEachFromTop([&](PizzaBox& box) {
            largest = std::max(largest, std::abs(box.Joint()->Angle()));
            // The solver's limits are soft, a degree or two over under load; a free hinge would lean
            // with the 5 m/s² (27 degrees).
            EXPECT_LE(std::abs(box.Joint()->Angle()), box.Joint()->Limits().max + 2.0f);
        });
    }
    // Guards against an empty success: a rigid pile would pass the limit checks without moving.
    EXPECT_GT(largest, 0.5f) << "the hinges swing";
    // Still a column: every box on the anchor of the one below.
    for (int i = 1; i < stack->Count(); ++i) {
        const Vector3 anchor = stack->At(i - 1)->Anchor()->Position();
        EXPECT_LT(Platform::Math::Distance(stack->At(i)->GetTransform().Position(), anchor), 0.05f) << i;
    }
}

// A trigger pickup ahead of the truck, whose two colliders (and a stranger's) drive through it.
class PickupTest : public PizzaStackTest {
protected:
    PickupPizzaView* pickup = nullptr;
    GameObject* effect = nullptr;

    // Makes a pickup and points both members at it, so a test destroys the old one before it asks
    // for the next.
    PickupPizzaView& Pickup(int count) {
        GameObject& object = GameObject::Create("Pickup");
        object.GetTransform().SetPosition(Vector3(0.0f, 1.0f, 10.0f));
        auto& trigger = object.AddComponent<Platform::BoxCollider>();
        // As a trigger it reports colliders without stopping them, so the car passes through.
        trigger.SetTrigger(true);
        trigger.SetSize(Vector3(2.0f, 2.0f, 2.0f));
        effect = &GameObject::Create("Effect");
        effect->SetActive(false);
        effect->GetTransform().SetParent(&object.GetTransform(), false);
        pickup = &object.AddComponent<PickupPizzaView>();
        pickup->SetCount(count);
        // The mask has one bit per layer: 1 << 2 = 4 admits the truck's layer and leaves out layer
        // 3.
        pickup->SetCollisionMask(1 << TruckLayer);
        EXPECT_TRUE(Testing::SetField(*pickup, "_enableGOs", Testing::FieldSetter::Objects{effect}));
        container.InjectGameObject(object);
        return *pickup;
    }

    // A body with colliders on `layer`, floating through the pickup.
    void DriveThrough(int layer, int colliders) {
        GameObject& car = GameObject::Create("Car");
        car.SetLayer(layer);
        auto& body = car.AddComponent<Platform::Rigidbody>();
        // Without gravity the car keeps its height and meets the pickup.
        body.SetUseGravity(false);
        for (int i = 0; i < colliders; ++i) {
            GameObject& part = GameObject::Create("Part");
            part.SetLayer(layer);
            part.GetTransform().SetParent(&car.GetTransform(), false);
            // Height 1 is the pickup's own height and stays below the pile at 2.3. The second
            // collider follows 1.5 m ahead of the first, so the two enter at different moments.
            part.GetTransform().SetLocalPosition(Vector3(0.0f, 1.0f, 1.5f * static_cast<float>(i)));
            part.AddComponent<Platform::BoxCollider>().SetSize(Vector3(1.0f, 1.0f, 1.0f));
        }
        world.Step();
        // At 20 m/s for one second the car travels 20 m from z = 0, through the zone from 9 to 11
        // and out on the far side.
        body.SetVelocity(Vector3(0.0f, 0.0f, 20.0f));
        world.RunFor(1.0f);
        Platform::Destroy(car);
        // Lets the destruction take effect, so the next drive starts without the old car in the
        // way.
        world.Step();
    }
};

TEST_F(PickupTest, APickupCountsOnceForTheFirstColliderOfItsMask) {
    pizza.AddPizza(3);
    struct Case {
        int count;
        int expected;
    };
    // Each case starts from 3 pizzas: 3 + 2 = 5 and 3 - 1 = 2. A count of 0 changes nothing, yet
    // the pickup is still used up and shows its effect.
    for (const Case c : {Case{2, 5}, Case{-1, 2}, Case{0, 3}}) {
        pizza.RemovePizza(stats.PizzaCount());
        pizza.AddPizza(3);
        Pickup(c.count);
        DriveThrough(OtherLayer, 1);
        EXPECT_TRUE(pickup->Enabled()) << "a collider outside the mask leaves it for the truck";
        EXPECT_EQ(stats.PizzaCount(), 3);
        EXPECT_FALSE(effect->ActiveSelf());

        // Two colliders of one car enter the zone. Counting both would give 7 in the first case
        // instead of 5.
        DriveThrough(TruckLayer, 2);
        EXPECT_FALSE(pickup->Enabled());
        EXPECT_TRUE(effect->ActiveSelf());
        EXPECT_EQ(stats.PizzaCount(), c.expected) << "count " << c.count;
        EXPECT_EQ(stack->Count(), c.expected) << "count " << c.count;

        // A second car finds the pickup already disabled, so the count must hold.
        DriveThrough(TruckLayer, 1);
        EXPECT_EQ(stats.PizzaCount(), c.expected) << "collected once";
        Platform::Destroy(pickup->GetGameObject());
        world.Step();
    }
}

} // namespace
