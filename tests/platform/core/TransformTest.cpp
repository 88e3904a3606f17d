/*
 * Checks transform hierarchies: how poses combine, how reparenting treats pose, sibling order,
 * scene and active state, and how version numbers show change. Each test builds named objects in a
 * fresh world, links them with SetParent and reads the results back through the public accessors.
 * Expected positions are worked out by hand from a yaw of 90 degrees, which turns +z to +x and +x
 * to -z.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "support/TestWorld.h"

namespace {
using namespace Platform;

// Compares each axis with an absolute tolerance, since rotations leave small float errors that
// exact equality would reject.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    Testing::TestWorld world;
    // Creates a root object, so the local values given here are also its world values until a test
    // calls SetParent.
    Transform& Make(const char* name, Vector3 position = {}, Vector3 euler = {}, Vector3 scale = Vector3(1.0f)) {
        Transform& t = GameObject::Create(name).GetTransform();
        t.SetLocalPosition(position);
        t.SetLocalEulerAngles(euler);
        t.SetLocalScale(scale);
        return t;
    }
};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    Transform& parent = Make("Parent", {10, 0, 0}, {0, 90, 0}, Vector3(2.0f));
    Transform& child = Make("Child");
    // With false the child keeps its local pose and takes on the parent's rotation and scale. With
    // true it would keep its world pose instead.
    child.SetParent(&parent, false);
    child.SetLocalPosition({0, 0, 1});
    // Yaw 90 turns +z toward +x; scale 2 doubles the offset.
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), Vector3(2.0f));
    ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0});
    // Only the parent moves. The child's offset from it is still (2, 0, 0), which gives (2, 5, 0).
    parent.SetPosition({0, 5, 0});
    ExpectNear(child.Position(), {2, 5, 0});
}

TEST_F(TransformTest, ReparentKeepsWorldOrLocalPoseAsAsked) {
    Transform& parent = Make("Parent", {0, 0, 10}, {0, 90, 0});
    Transform& keepWorld = Make("KeepWorld", {1, 2, 3}, {0, 45, 0});
    Transform& keepLocal = Make("KeepLocal", {1, 2, 3});
    keepWorld.SetParent(&parent, true);
    keepLocal.SetParent(&parent, false);
    ExpectNear(keepWorld.Position(), {1, 2, 3});
    EXPECT_NEAR(keepWorld.EulerAngles().y, 45.0f, 1e-3f);
    ExpectNear(keepLocal.LocalPosition(), {1, 2, 3});
    // Yaw 90 turns the local (1, 2, 3) into (3, 2, -1), and the parent's (0, 0, 10) is added: (3,
    // 2, 9).
    ExpectNear(keepLocal.Position(), {3, 2, 9});
    keepWorld.SetParent(nullptr, true);
    ExpectNear(keepWorld.Position(), {1, 2, 3});
}

TEST_F(TransformTest, SiblingOrderAndFind) {
    Transform& root = Make("Root");
    Transform& a = Make("A");
    Transform& b = Make("B");
    Transform& c = Make("C");
    for (Transform* t : {&a, &b, &c}) {
        t->SetParent(&root);
    }
    Transform& deep = Make("Deep");
    deep.SetParent(&b);
    EXPECT_EQ(root.Find("B/Deep"), &deep);
    EXPECT_EQ(root.Find("B/Missing"), nullptr);
    // The order goes from A, B, C to C, A, B, so A is now at index 1.
    c.SetAsFirstSibling();
    EXPECT_EQ(&root.GetChild(0), &c);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    // An index past the end means the last place: the order becomes C, B, A.
    a.SetSiblingIndex(10);
    EXPECT_EQ(&root.GetChild(2), &a);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
}

TEST_F(TransformTest, ParentingUnderItsOwnChildIsRefused) {
    Testing::LogCapture log;
    Transform& a = Make("A");
    Transform& b = Make("B");
    b.SetParent(&a);
    // B is already below A, so this would close a loop. The call must leave A a root and log one
    // error.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(TransformTest, ParentingAcrossScenesMovesTheSubtree) {
    Scene& other = world.GetEngine().Scenes().CreateScene("Other");
    GameObject& host = GameObject::Create("Host", &other);
    GameObject& mover = GameObject::Create("Mover");
    GameObject& passenger = GameObject::Create("Passenger");
    passenger.GetTransform().SetParent(&mover.GetTransform());
    Scene* original = mover.GetScene();
    mover.GetTransform().SetParent(&host.GetTransform());
    EXPECT_EQ(mover.GetScene(), &other);
    EXPECT_EQ(passenger.GetScene(), &other);
    // The old scene must also drop Mover from its root list, or it would be listed in two scenes.
    EXPECT_EQ(std::count(original->RootObjects().begin(), original->RootObjects().end(), &mover), 0);
}

TEST_F(TransformTest, VersionMovesWhenAParentMoves) {
    Transform& parent = Make("Parent");
    Transform& child = Make("Child");
    child.SetParent(&parent);
    const auto before = child.Version();
    (void)child.Position();
    parent.SetPosition({1, 0, 0});
    EXPECT_GT(child.Version(), before);
    // Position() is not called between the two moves, so the second one meets a pose that nobody
    // has read since the first.
    const auto again = child.Version();
    parent.SetPosition({2, 0, 0}); // cached pose already stale: must still move
    EXPECT_GT(child.Version(), again);
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDisables) {
    struct Probe : Behaviour {
        int enables = 0;
        int disables = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
    };
    GameObject& hidden = GameObject::Create("Hidden");
    hidden.SetActive(false);
    GameObject& object = GameObject::Create("Object");
    // The object is active, so adding the component enables it at once. That is the first of the
    // two enables counted at the end; the second comes when the object leaves the hidden parent.
    Probe& probe = object.AddComponent<Probe>();
    object.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_EQ(probe.disables, 1);
    object.GetTransform().SetParent(nullptr);
    EXPECT_EQ(probe.enables, 2);
}

} // namespace
