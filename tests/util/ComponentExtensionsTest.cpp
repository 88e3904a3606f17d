/*
 * Tests helpers that fill a component reference by searching around an owner, and one that
 * destroys the owner's object. The fixture builds a three-level chain, Truck over Body over Axle,
 * and each test chooses where the owner and the wheels sit. One search looks at the owner's object
 * and then below it, the other at the owner's object and then above it. Both keep a filled field
 * unless told to replace it, and a search that finds nothing logs a warning.
 */
#include "util/ComponentExtensions.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace Quorvane::Fixtures {
// Lives in a namespace so that the warning shows the name stripped of it.
struct Wheel : Platform::Behaviour {};
} // namespace Quorvane::Fixtures

namespace {
using namespace Quorvane;
using Platform::GameObject;
using Platform::Ref;
using Quorvane::Fixtures::Wheel;

struct Owner : Platform::Behaviour {
    Ref<Wheel> wheel;
};

class ComponentExtensionsTest : public ::testing::Test {
protected:
    Testing::TestWorld world;
    Testing::LogCapture log;
    GameObject& root = GameObject::Create("Truck");
    GameObject& middle = GameObject::Create("Body");
    GameObject& leaf = GameObject::Create("Axle");
    // Null until a test adds it, because the level at which the owner sits decides what each
    // search can reach.
    Owner* owner = nullptr;

    void SetUp() override {
        middle.GetTransform().SetParent(&root.GetTransform());
        leaf.GetTransform().SetParent(&middle.GetTransform());
    }
};

TEST_F(ComponentExtensionsTest, FindsOnTheOwnerFirstThenInItsChildren) {
    Wheel& below = leaf.AddComponent<Wheel>();
    owner = &middle.AddComponent<Owner>();
    ComponentExtensions::FindAndAssignComponent(*owner, owner->wheel, false);
    EXPECT_EQ(owner->wheel.Get(), &below);

    // Body now has a wheel of its own besides the one on Axle, so the replacing search can show
    // which comes first.
    Wheel& own = middle.AddComponent<Wheel>();
    ComponentExtensions::FindAndAssignComponent(*owner, owner->wheel, false);
    EXPECT_EQ(owner->wheel.Get(), &below) << "a filled field is kept";
    ComponentExtensions::FindAndAssignComponent(*owner, owner->wheel, true);
    EXPECT_EQ(owner->wheel.Get(), &own) << "replaceIfNotNull looks again, own object first";
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(ComponentExtensionsTest, InParentFindsOnTheOwnerOrUpItsParentsOnly) {
    // This wheel sits below the owner, where only the other search would find it.
    leaf.AddComponent<Wheel>();
    owner = &middle.AddComponent<Owner>();
    ComponentExtensions::FindAndAssignComponentInParent(*owner, owner->wheel, false);
    EXPECT_FALSE(owner->wheel) << "children are not searched";

    Wheel& above = root.AddComponent<Wheel>();
    ComponentExtensions::FindAndAssignComponentInParent(*owner, owner->wheel, false);
    EXPECT_EQ(owner->wheel.Get(), &above);
}

TEST_F(ComponentExtensionsTest, MissingComponentWarnsWithTypeAndOwnerNames) {
    owner = &middle.AddComponent<Owner>();
    ComponentExtensions::FindAndAssignComponent(*owner, owner->wheel, false);
    // The field is still empty from the call before, so the replace flag makes no difference and
    // both calls search and warn.
    ComponentExtensions::FindAndAssignComponentInParent(*owner, owner->wheel, true);
    ASSERT_EQ(log.Lines().size(), 2u);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.level, Platform::LogLevel::Warning);
        // The type appears without its namespace, and the name is that of the owner's object. The
        // same object is passed as the log context.
        EXPECT_EQ(line.message, "No Wheel find on Body");
        EXPECT_EQ(line.context, &middle);
    }
}

TEST_F(ComponentExtensionsTest, ReplacingWithNothingFoundEmptiesTheFieldAndWarns) {
    GameObject& elsewhere = GameObject::Create("Elsewhere");
    // A wheel on an unrelated root, out of reach of a search that starts at Axle. The field can
    // only lose it by being overwritten with nothing.
    Wheel& stray = elsewhere.AddComponent<Wheel>();
    owner = &leaf.AddComponent<Owner>();
    owner->wheel = &stray;
    ComponentExtensions::FindAndAssignComponent(*owner, owner->wheel, true);
    EXPECT_FALSE(owner->wheel);
    EXPECT_TRUE(log.Contains("No Wheel find on Axle"));
}

TEST_F(ComponentExtensionsTest, DestroyGameObjectRemovesTheWholeObjectAtTheEndOfTheFrame) {
    owner = &middle.AddComponent<Owner>();
    // A Ref tests false once its object is destroyed, so these can be asked after the step, when
    // the plain references may no longer be used.
    Ref<GameObject> body = &middle;
    Ref<GameObject> axle = &leaf;
    ComponentExtensions::DestroyGameObject(*owner);
    EXPECT_TRUE(body);
    world.Step();
    EXPECT_FALSE(body);
    // Axle is a child of Body and goes with it, while the parent Truck stays and merely loses its
    // child.
    EXPECT_FALSE(axle);
    EXPECT_EQ(root.GetTransform().ChildCount(), 0u);
}

} // namespace
