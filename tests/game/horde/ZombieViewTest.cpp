/*
 * Builds complete zombies on the horde fixture, hands them trigger contacts directly, steps frames
 * and checks how they jump, die, join the horde, leap to attach points and count towards a pack
 * kill. ZombieTest supplies the zombies and static blocks; the attach point and pack fixtures
 * extend it, and the last two tests place plain objects relative to the truck. Zombies and packs
 * are assembled inactive, given their fields, injected and only then activated. A zombie reacts to
 * contacts from its first frame on, so a test steps once before touching it. Frame and Run put the
 * truck back at TruckZ before each step, which keeps the distances fixed.
 */
#include "game/horde/HordeWorld.h"
#include "horde/HordePack.h"
#include "horde/RagDollController.h"
#include "horde/TriggerDetector.h"
#include "horde/ZombieAttachPoint.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "truck/DestroyWhenTooFarFromTruck.h"
#include "truck/TruckFollowController.h"
#include "ui/PopupService.h"
#include "ui/PopupView.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
using HordeTesting::GameObject;
using HordeTesting::HordeSection;
using HordeTesting::HordeTest;
using HordeTesting::Vector2;
using HordeTesting::Vector3;
using HordeTesting::ZombieView;
using Testing::FieldSetter;
using Testing::SetField;

// These layers must agree with the settings in HordeTest::SetUp: 1 << 1 = 2 is _groundMask, 1 << 2
// = 4 is the death mask and 1 << 6 = 64 the jump mask. RagdollLayer equals _afterDeathLayer, which
// is a layer number and not a mask.
constexpr int GroundLayer = 1;
constexpr int TruckLayer = 2;    // in the death mask
constexpr int ObstacleLayer = 6; // in the jump mask
constexpr int RagdollLayer = 5;

// Counts how often its object became active.
class EnableCounter final : public Platform::Behaviour {
public:
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};

// A zombie as the template builds it: a visual child with the animator, a trigger detector on the
// root, and an inactive ragdoll of one body under the visual.
class ZombieTest : public HordeTest {
protected:
    // Plain pointers into the scene, owning nothing. They dangle once the zombie is destroyed, so
    // a test that outlives its zombie has to watch it through a Platform::Ref.
    struct Body {
        ZombieView* view = nullptr;
        GameObject* visual = nullptr;
        Platform::Animator* animator = nullptr;
        Quorvane::TriggerDetector* detector = nullptr;
        Platform::BoxCollider* trigger = nullptr;
        Quorvane::RagDollController* ragdoll = nullptr;
        Platform::Rigidbody* bone = nullptr;
    };

    // The root stays inactive until its fields are set and the container has injected it, so no
    // component becomes active half configured. With activateRagdoll false the ragdoll object
    // stays off after death.
    Body Make(float x, float z, bool activateRagdoll = true) {
        Body body;
        GameObject& root = GameObject::Create("Zombie", LevelScene());
        root.SetActive(false);
        // Layer 4 is in none of the masks used here (they cover layers 1, 2 and 6), so a zombie's
        // own collider does not count as ground, hurdle or something deadly.
        root.SetLayer(4);
        root.GetTransform().SetPosition(Vector3(x, 0.0f, z));
        body.visual = &Child(root, "Visual");
        GameObject& model = Child(*body.visual, "Model");
        body.animator = &model.AddComponent<Platform::Animator>();
        body.animator->AddParameter("Run", Platform::AnimatorParameterType::Trigger);
        body.animator->AddParameter("Charge", Platform::AnimatorParameterType::Trigger);
        body.animator->AddParameter("Grounded", Platform::AnimatorParameterType::Bool);
        body.animator->AddState("Idle");
        // The ragdoll is a sibling of the model, not its child: death switches the model off, and
        // a ragdoll below it would be inactive too.
        GameObject& ragdoll = Child(*body.visual, "Ragdoll");
        ragdoll.SetActive(false);
        body.bone = &ragdoll.AddComponent<Platform::Rigidbody>();
        ragdoll.AddComponent<Platform::BoxCollider>();
        body.ragdoll = &ragdoll.AddComponent<Quorvane::RagDollController>();
        body.trigger = &root.AddComponent<Platform::BoxCollider>();
        body.trigger->SetTrigger(true);
        body.detector = &root.AddComponent<Quorvane::TriggerDetector>();
        body.view = &root.AddComponent<ZombieView>();
        // EXPECT_TRUE rather than ASSERT_TRUE, because a fatal assertion can only be used in a
        // function that returns void.
        EXPECT_TRUE(SetField(*body.view, "_visual", &body.visual->GetTransform()));
        EXPECT_TRUE(SetField(*body.view, "_animator", body.animator));
        EXPECT_TRUE(SetField(*body.view, "_triggerDetector", body.detector));
        EXPECT_TRUE(SetField(*body.view, "_ragdoll", body.ragdoll));
        EXPECT_TRUE(SetField(*body.view, "_activateRagdoll", activateRagdoll));
        container.InjectGameObject(root);
        root.SetActive(true);
        return body;
    }

    // The false argument keeps the child's local transform, so it sits at its parent's origin
    // wherever the parent has been placed.
    GameObject& Child(GameObject& parent, const char* name) {
        GameObject& child = GameObject::Create(name, LevelScene());
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        return child;
    }

    // A static collider on its own object.
    Platform::BoxCollider& Block(const char* name, int layer, const Vector3& position, const Vector3& size,
                                 const char* tag = "Untagged") {
        GameObject& object = GameObject::Create(name, LevelScene());
        object.SetLayer(layer);
        object.SetTag(tag);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<Platform::BoxCollider>();
        box.SetSize(size);
        return box;
    }

    // Calls the trigger callback itself, without a physics step or an overlap. That is why blocks
    // at z = 40 can touch zombies standing anywhere.
    static void Touch(Body& body, Platform::Collider& other) {
        static_cast<Platform::Component&>(*body.detector).OnTriggerEnter(other);
    }
    // Jumps and ground following move the visual child, not the root, so height is read as its
    // local y.
    static float Height(const Body& body) { return body.visual->GetTransform().LocalPosition().y; }
};

TEST_F(ZombieTest, AZombieInTheHordeFollowsTheGroundAndIsCarriedUpARisingOne) {
    // The rise below is 0.1 m in 0.02 s, or 5 m/s, which equals the fixture's limit; 8 leaves room
    // above it.
    ASSERT_TRUE(SetField(zombieSettings, "_jumping._maxYSpeed", 8.0f));
    HordeSection& section = Section(0.0f, TruckZ - 4.0f, 4.0f, 4.0f);
    // Centred at y = -0.5 and 1 m high, the block has its top at y = 0; moving the centre to -0.4
    // raises the top to 0.1.
    Platform::BoxCollider& ground =
        Block("Ground", GroundLayer, Vector3(0.0f, -0.5f, TruckZ - 4.0f), Vector3(20.0f, 1.0f, 20.0f));
    Body zombie = Make(0.0f, TruckZ - 4.0f);
    section.AddZombie(*zombie.view, section.PlanarPosition());
    Run(1.0f);
    EXPECT_NEAR(Height(zombie), 0.0f, 1e-4f);
    EXPECT_TRUE(zombie.view->Grounded());

    ground.GetTransform().SetPosition(Vector3(0.0f, -0.4f, TruckZ - 4.0f));
    Frame(); // the ray finds the new height
    EXPECT_GE(zombie.view->YSpeed(), 5.0f - 1e-3f) << "0.1 m in 0.02 s";
    EXPECT_NEAR(Height(zombie), 0.1f, 1e-4f) << "never below the ground";
    Frame();
    // The ground has stopped but the upward speed it gave is still there, so the zombie overshoots
    // before it falls back.
    EXPECT_GT(Height(zombie), 0.1f) << "the step throws it up a little";
    Run(2.0f);
    EXPECT_NEAR(Height(zombie), 0.1f, 1e-4f) << "and it lands on the new height";

    ground.GetTransform().SetPosition(Vector3(0.0f, -10.0f, TruckZ - 4.0f));
    ground.SetEnabled(false);
    Run(1.0f);
    EXPECT_NEAR(Height(zombie), 0.0f, 1e-4f) << "no ground within reach: height 0";
    EXPECT_TRUE(zombie.view->Grounded());
    // The bound is one frame of falling at 10 m/s², -0.2 m/s. Speed that went on building up
    // through the second at rest would be far below it.
    EXPECT_GE(zombie.view->YSpeed(), -10.0f * world.FrameTime()) << "resting, not gathering speed";
}

TEST_F(ZombieTest, AnObstacleMakesItJumpAndSomethingDeadlyKillsIt) {
    // 30 m ahead is well beyond the 4 m joining distance, so the zombie stays out of the horde
    // while it is touched.
    Body zombie = Make(0.0f, TruckZ + 30.0f);
    Frame();
    ASSERT_EQ(stats.ZombieTotal(), 1);
    // In both masks: a jump wins.
    ASSERT_TRUE(SetField(zombieSettings, "_jumping._mask", (1 << ObstacleLayer) | (1 << TruckLayer)));
    Platform::BoxCollider& obstacle = Block("Hurdle", ObstacleLayer, Vector3(0, 0, 40), Vector3(1.0f));
    Platform::BoxCollider& truckPart = Block("Bumper", TruckLayer, Vector3(0, 0, 40), Vector3(1.0f));
    Touch(zombie, obstacle);
    // The jump speed is set inside the callback, before a frame runs, and here equals the
    // fixture's _maxYSpeed of 5.
    EXPECT_FLOAT_EQ(zombie.view->YSpeed(), 5.0f);
    Touch(zombie, truckPart);
    EXPECT_FALSE(zombie.view->Dead());
    Frame();
    EXPECT_GT(Height(zombie), 0.0f) << "airborne";

    // With layer 2 out of the jump mask again, the bumper that was ignored a moment ago matches
    // the death mask alone and kills.
    ASSERT_TRUE(SetField(zombieSettings, "_jumping._mask", 1 << ObstacleLayer));
    int died = 0;
    const Platform::Subscription subscription = zombie.view->Died.Subscribe([&](ZombieView&) { ++died; });
    Touch(zombie, truckPart);
    // Death is reported from within the contact: the count is already 1 although no frame has run
    // since.
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(zombie.view->Dead());
    EXPECT_FALSE(zombie.view->InHorde());
    // Detector and trigger collider both go off, so the body yields no more contacts. The ragdoll
    // takes over from the animated model, its bone released to physics and moved to the
    // after-death layer.
    EXPECT_FALSE(zombie.detector->Enabled());
    EXPECT_FALSE(zombie.trigger->Enabled());
    EXPECT_FALSE(zombie.animator->GetGameObject().ActiveSelf());
    EXPECT_TRUE(zombie.ragdoll->GetGameObject().ActiveSelf());
    EXPECT_FALSE(zombie.bone->IsKinematic());
    EXPECT_EQ(zombie.bone->GetGameObject().Layer(), RagdollLayer);
    EXPECT_EQ(stats.ZombieSlain(), 1);
}

TEST_F(ZombieTest, KillsByNoZombieStatsCollidersAndOfZombiesBehindTheOriginAreNotCounted) {
    // The first zombie is in front of the origin and counts towards the total; the second, at z =
    // -5, does not. Their deaths stay out of the slain count for different reasons: the tag of
    // what hit the first, the position of the second.
    Body tagged = Make(0.0f, TruckZ + 30.0f, false);
    Body behind = Make(2.0f, -5.0f);
    Frame();
    EXPECT_EQ(stats.ZombieTotal(), 1);
    Platform::BoxCollider& wall =
        Block("Wall", TruckLayer, Vector3(0, 0, 40), Vector3(1.0f), "NoZombieStats");
    Platform::BoxCollider& bumper = Block("Bumper", TruckLayer, Vector3(0, 0, 40), Vector3(1.0f));
    Touch(tagged, wall);
    Touch(behind, bumper);
    EXPECT_TRUE(tagged.view->Dead());
    EXPECT_TRUE(behind.view->Dead());
    EXPECT_FALSE(tagged.ragdoll->GetGameObject().ActiveSelf()) << "this one has no ragdoll switched on";
    EXPECT_EQ(stats.ZombieSlain(), 0);
}

TEST_F(ZombieTest, AStandingZombieWakesItsAnimatorAheadAndJoinsWhenTheTruckIsNear) {
    // With a wake distance of 20 m and a joining distance of 4 m, the zombies at 25, 10 and 3 m
    // cover the three outcomes: asleep, awake but standing, and in the horde.
    ASSERT_TRUE(SetField(hordeSettings, "_activateDistance", 20.0f));
    Section(0.0f, TruckZ - 4.0f, 4.0f, 4.0f);
    Body far = Make(0.0f, TruckZ + 25.0f);
    Body near = Make(1.0f, TruckZ + 10.0f);
    Body close = Make(-1.0f, TruckZ + 3.0f);
    Frame();
    Frame();
    EXPECT_FALSE(far.animator->Enabled());
    EXPECT_TRUE(near.animator->Enabled());
    EXPECT_FALSE(near.view->InHorde());
    EXPECT_TRUE(close.view->InHorde()) << "3 m ahead, AddToHordeDistance 4";
    EXPECT_TRUE(close.animator->Enabled());
    EXPECT_EQ(horde->Count(), 1);
}

TEST_F(ZombieTest, AZombieThatJoinsBeforeItsFirstFrameRunsItsAnimatorAsTheStandingOnesDo) {
    HordeSection& section = Section(0.0f, TruckZ - 4.0f, 4.0f, 4.0f);
    // Far ahead of the truck: a standing zombie there sleeps; a spawned one is in the horde at once.
    Body spawned = Make(0.0f, TruckZ + 200.0f);
    Body standing = Make(1.0f, TruckZ + 200.0f);
    for (const Body* body : {&spawned, &standing}) {
        body->animator->AddState("Run");
        body->animator->AddAnyStateTransition("Run").AddCondition(Platform::AnimatorConditionMode::If, "Run");
    }
    // This has to come before any frame. The zombie's first frame then finds it already in the
    // horde and must not put its animator to sleep, as it does with the standing one 200 m ahead.
    section.AddZombie(*spawned.view, Vector2(0.0f, TruckZ - 4.0f)); // what HordeService::Spawn does
    Frame();
    Frame();
    EXPECT_TRUE(spawned.animator->Enabled());
    // An enabled animator is not enough: the Run trigger must also have arrived and been taken by
    // the any-state transition.
    EXPECT_TRUE(spawned.animator->IsInState("Run")) << spawned.animator->CurrentStateName();
    EXPECT_FALSE(standing.animator->Enabled()) << "a standing one still sleeps far ahead";
}

TEST_F(ZombieTest, ADeadBodyIsRemovedOnceTheTruckIsDestroyDistanceAhead) {
    Body zombie = Make(0.0f, TruckZ - 29.0f, false);
    Frame(); // it listens to its trigger from its first frame on
    Touch(zombie, Block("Bumper", TruckLayer, Vector3(0, 0, 40), Vector3(1.0f)));
    // The Ref turns false when the zombie is destroyed, whereas zombie.view would be left
    // dangling.
    const Platform::Ref<ZombieView> ref(zombie.view);
    Run(0.5f);
    EXPECT_TRUE(ref) << "29 m behind stays";
    // From 29 m behind to 30.5 m behind, across the _destroyDistance of 30.
    zombie.view->GetTransform().SetPosition(Vector3(0.0f, 0.0f, TruckZ - 30.5f));
    Frame();
    Frame();
    EXPECT_FALSE(ref);
}

// Adds one seat at (0, 2, 10), active from the start and used without injection.
class AttachPointTest : public ZombieTest {
protected:
    Quorvane::ZombieAttachPoint* point = nullptr;
    void SetUp() override {
        ZombieTest::SetUp();
        GameObject& object = GameObject::Create("Seat", LevelScene());
        object.GetTransform().SetPosition(Vector3(0.0f, 2.0f, 10.0f));
        point = &object.AddComponent<Quorvane::ZombieAttachPoint>();
    }
};

TEST_F(AttachPointTest, TheLeapClosesHorizontallyAtAConstantRateAndVerticallyEarly) {
    Body zombie = Make(2.0f, 10.0f); // 1 m to the side and 2 m below the seat
    zombie.view->GetTransform().SetRotation(Platform::Math::Euler(0.0f, 90.0f, 0.0f));
    Frame();
    // The point takes over the movement: it disables the view and adopts the zombie as a child, so
    // the local position is the offset still to be closed, starting at (2, -2, 0).
    point->Receive(*zombie.view, 0.5f);
    EXPECT_TRUE(point->Filled());
    EXPECT_FALSE(zombie.view->Enabled());
    EXPECT_EQ(zombie.view->GetTransform().Parent(), &point->GetTransform());
    // The first step ran at once (t = 0.04); four more make t = 0.2.
    Frame();
    Frame();
    Frame();
    Frame();
    const Vector3 p = zombie.view->GetTransform().LocalPosition();
    // Five frames of 0.02 s in a 0.5 s leap give t = 0.2. Sideways the offset shrinks linearly, 2
    // * 0.8 = 1.6. Vertically it follows a sine, -2 * (1 - sin 18°), about -1.38, so the height
    // closes ahead of the -1.6 a linear leap would leave.
    EXPECT_NEAR(p.x, 2.0f * 0.8f, 1e-4f);
    EXPECT_NEAR(p.y, -2.0f * (1.0f - std::sin(0.2f * Platform::Math::Pi / 2.0f)), 1e-4f);
    Run(1.0f);
    EXPECT_NEAR(
        Platform::Math::Distance(zombie.view->GetTransform().Position(), point->GetTransform().Position()),
        0.0f, 1e-5f);
    EXPECT_NEAR(
        Platform::Math::Angle(zombie.view->GetTransform().LocalRotation(), Platform::Math::Identity()), 0.0f,
        0.01f);
    EXPECT_TRUE(point->Filled()) << "holding";

    // Nobody calls Clear here: the point itself notices that its zombie no longer exists.
    Platform::Destroy(zombie.view->GetGameObject());
    Frame();
    EXPECT_FALSE(point->Filled()) << "its zombie is gone";
}

TEST_F(AttachPointTest, ClearDuringALeapFreezesTheZombieAndFreesThePoint) {
    Body zombie = Make(0.0f, 10.0f);
    Frame();
    point->Receive(*zombie.view, 0.5f);
    Run(0.2f);
    const Vector3 frozen = zombie.view->GetTransform().LocalPosition();
    // Guards the premise that the leap is unfinished. After 11 steps t = 0.44 and about 0.72 m is
    // left; a finished leap would pass the freeze check below for nothing.
    ASSERT_GT(-frozen.y, 0.1f);
    point->Clear();
    EXPECT_FALSE(point->Filled());
    Run(0.5f);
    // Compared exactly, since no further step may write the position. Clear does not detach the
    // zombie, which remains a child of the point.
    EXPECT_EQ(zombie.view->GetTransform().LocalPosition(), frozen);
    EXPECT_EQ(zombie.view->GetTransform().Parent(), &point->GetTransform());
}

TEST_F(AttachPointTest, AChargingSectionFillsOnlyAsManyPointsAsItHasZombies) {
    HordeSection& section = Section(0.0f, TruckZ - 4.0f, 4.0f, 4.0f);
    std::vector<Quorvane::ZombieAttachPoint*> points{point};
    for (int i = 0; i < 2; ++i) {
        GameObject& object = GameObject::Create("Seat", LevelScene());
        points.push_back(&object.AddComponent<Quorvane::ZombieAttachPoint>());
    }
    // Three points for two zombies, so one must stay empty.
    ASSERT_TRUE(SetField(section, "_attachPoints", FieldSetter::Objects{points[0], points[1], points[2]}));
    for (int i = 0; i < 2; ++i) {
        section.AddZombie(*Make(0.0f, TruckZ - 4.0f).view, section.PlanarPosition());
    }
    section.Charge();
    EXPECT_TRUE(section.IsCharge());
    // Longer than the 0.5 s jump, so both leaps are over. Zombies handed to points leave the
    // section, which is why its unit count drops to 0; Clear then frees the points as well as
    // ending the charge.
    Run(0.6f);
    int filled = 0;
    for (auto* p : points) {
        filled += p->Filled() ? 1 : 0;
    }
    EXPECT_EQ(filled, 2);
    EXPECT_EQ(section.UnitCount(), 0u);
    section.Clear();
    EXPECT_FALSE(section.IsCharge());
    for (auto* p : points) {
        EXPECT_FALSE(p->Filled());
    }
}

// Four zombies in one pack, plus a popup object whose EnableCounter tells how often the popup was
// shown.
class PackTest : public ZombieTest {
protected:
    Quorvane::HordePack* pack = nullptr;
    EnableCounter* popups = nullptr;
    std::vector<Body> members;

    void SetUp() override {
        ZombieTest::SetUp();
        GameObject& service = GameObject::Create("Popups", main);
        service.SetActive(false);
        GameObject& niceKill = GameObject::Create("NiceKill", main);
        niceKill.GetTransform().SetParent(&service.GetTransform(), false);
        auto& view = niceKill.AddComponent<Quorvane::PopupView>();
        popups = &niceKill.AddComponent<EnableCounter>();
        auto& popupService = service.AddComponent<Quorvane::Services::PopupService>();
        ASSERT_TRUE(SetField(popupService, "_niceKill", &view));
        // Bound before the pack is injected below, so that the container can supply the popup
        // service.
        container.BindInstance(popupService);
        service.SetActive(true);

        GameObject& object = GameObject::Create("Pack", LevelScene());
        object.SetActive(false);
        FieldSetter::Objects zombies;
        for (int i = 0; i < 4; ++i) {
            members.push_back(Make(static_cast<float>(i), TruckZ + 30.0f, false));
            zombies.push_back(members.back().view);
        }
        pack = &object.AddComponent<Quorvane::HordePack>();
        ASSERT_TRUE(SetField(*pack, "_zombies", zombies));
        container.InjectGameObject(object);
        object.SetActive(true);
        // Gives the members the first frame they need before they react to contacts. The counter
        // is then reset, because activating the service may already have activated the popup
        // beneath it.
        Frame();
        popups->enables = 0;
    }
    // Four kills have three gaps between them, hence the division by 3. Run rounds each gap to
    // whole frames: 0.4 s gives 7 frames per gap and 0.42 s from first to last kill, 0.6 s gives
    // 10 and 0.6 s. The pack's period is left at its default, which must lie between the two.
    void KillAll(float seconds) {
        Platform::BoxCollider& bumper = Block("Bumper", TruckLayer, Vector3(0, 0, 40), Vector3(1.0f));
        for (Body& body : members) {
            Touch(body, bumper);
            Run(seconds / 3.0f);
        }
    }
};

TEST_F(PackTest, APackKilledWithinItsPeriodShowsTheNiceKillOnce) {
    KillAll(0.4f);
    EXPECT_EQ(pack->Deaths(), 4);
    EXPECT_EQ(popups->enables, 1);
}

TEST_F(PackTest, APackKilledSlowlyShowsNothing) {
    KillAll(0.6f);
    EXPECT_EQ(pack->Deaths(), 4);
    EXPECT_EQ(popups->enables, 0);
}

TEST_F(HordeTest, DestroyWhenTooFarFromTruckRemovesWhatTheTruckLeftBehind) {
    struct Case {
        // Metres behind the truck; a negative value is ahead of it, so -5 puts the object at z =
        // 8.
        float behind;
        bool whenForward;
        bool stays;
    };
    // Exactly 30 m behind still stays, 30.5 does not. With whenForward the side matters instead:
    // half a metre ahead is removed, 5 m behind is kept.
    const Case cases[] = {{30.0f, false, true},
                          {30.5f, false, false},
                          {-5.0f, false, true},
                          {-0.5f, true, false},
                          {5.0f, true, true}};
    std::vector<Platform::Ref<GameObject>> objects;
    for (const Case& c : cases) {
        GameObject& object = GameObject::Create("Leftover", LevelScene());
        object.SetActive(false);
        object.GetTransform().SetPosition(Vector3(0.0f, 0.0f, TruckZ - c.behind));
        auto& component = object.AddComponent<Quorvane::DestroyWhenTooFarFromTruck>();
        EXPECT_TRUE(SetField(component, "_destroyWhenForward", c.whenForward));
        container.InjectGameObject(object);
        object.SetActive(true);
        objects.emplace_back(&object);
    }
    Frame();
    Frame();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(static_cast<bool>(objects[i]), cases[i].stays) << "case " << i;
    }

    // Without a truck, everything goes.
    Platform::Destroy(Truck().GetGameObject());
    // Steps the world directly, because Frame would first reposition the truck that has just been
    // destroyed.
    world.Step(2);
    for (const auto& object : objects) {
        EXPECT_FALSE(object);
    }
}

TEST_F(HordeTest, TruckFollowKeepsAnObjectLevelWithTheTruckAlongChosenAxes) {
    GameObject& object = GameObject::Create("Follower", LevelScene());
    object.SetActive(false);
    auto& follow = object.AddComponent<Quorvane::TruckFollowController>();
    ASSERT_TRUE(SetField(follow, "_multiplier", Vector3(0.5f, 0.0f, 1.0f)));
    ASSERT_TRUE(SetField(follow, "_offset", Vector3(0.0f, 2.0f, -1.0f)));
    container.InjectGameObject(object);
    object.SetActive(true);
    Truck().GetTransform().SetPosition(Vector3(4.0f, 0.5f, 20.0f));
    // Not Frame, which would put the truck back at TruckZ. Each axis is the truck's position times
    // the multiplier plus the offset, about (4 * 0.5, 2, 20 - 1) = (2, 2, 19). The zero multiplier
    // makes y ignore the truck's height.
    world.Step();
    const Vector3 at = object.GetTransform().Position();
    EXPECT_NEAR(at.x, Truck().GetTransform().Position().x * 0.5f, 1e-4f);
    EXPECT_NEAR(at.y, 2.0f, 1e-4f);
    EXPECT_NEAR(at.z, Truck().GetTransform().Position().z - 1.0f, 1e-4f);
}

} // namespace
