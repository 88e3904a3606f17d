/*
 * Checks the truck's gauge, overspeed effect and brake lights, a dissolving prop and a bumper post
 * by stepping a physics world and reading the state left behind. The tests load the scene, build
 * the component under test by hand, fill its fields by name through SetField and then step the
 * world. Where a view depends on the truck's speed, a behaviour created before that view rewrites
 * the speed each frame, so creation order matters. The frame counts and waits are worked out from
 * a frame of 0.02 s.
 */
#include "game/truck/TruckScene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/FieldSetter.h"
#include "truck/CarView.h"
#include "truck/Discarder.h"
#include "truck/DissolveHideOnCollision.h"
#include "truck/OverspeedView.h"
#include "truck/StopSignalView.h"
#include "ui/TruckSpeedView.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace TruckTesting;
using Platform::Ref;

// Holds the truck's body at a speed along +z each frame, just before the views created after it
// read it.
class SpeedHolder final : public Platform::Behaviour {
public:
    // Read afresh on each Update, so a test can change it between steps; the overspeed test slows
    // the truck to 10 this way.
    float speed = 0.0f;

protected:
    void Update() override {
        if (Quorvane::TruckView* truck = trucks->Truck()) {
            // Replaces the whole vector, so sideways or falling motion gained since the last frame
            // is dropped and the speed is exactly the one asked for.
            truck->GetRigidbody()->SetVelocity(Vector3(0.0f, 0.0f, speed));
        }
    }

public:
    // Must be set before the first step, since Update goes through it without a null check;
    // HoldSpeed sets it right after adding the component.
    TruckService* trucks = nullptr;
};

class VehicleEffectsTest : public TruckTest {
protected:
    // Call it after Load() and before creating the view under test, so that the holder comes first
    // in the frame. The returned reference lets the test change the speed later.
    SpeedHolder& HoldSpeed(float speed) {
        Trucks().Spawn();
        Trucks().Truck()->SetGears(GearsMode::Neutral);
        auto& holder = GameObject::Create("SpeedHolder").AddComponent<SpeedHolder>();
        holder.trucks = &Trucks();
        holder.speed = speed;
        return holder;
    }
};

// One speed and what the gauge should show for it. With speed 2 at 20, the first bar is speed / 20
// capped at 1, and the second is the excess over 20 divided by 20: 30 gives 1.0 and 0.5, while
// 10.5 gives 0.525 and 0.
struct GaugeCase {
    const char* name;
    float speed;
    float firstBar;
    float secondBar;
    const char* text;
};

// The fixture already derives from ::testing::Test, so WithParamInterface adds just the parameter;
// TestWithParam would bring in a second Test base.
class GaugeTest : public VehicleEffectsTest, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(GaugeTest, TheSecondBarShowsTheOverspeedBeyondSpeed2) {
    const GaugeCase& c = GetParam();
    ASSERT_TRUE(Load());
    HoldSpeed(c.speed);
    GameObject& hud = GameObject::Create("Gauge");
    auto& bar = GameObject::Create("Bar").AddComponent<Platform::Image>();
    auto& bar2 = GameObject::Create("Bar2").AddComponent<Platform::Image>();
    auto& text = GameObject::Create("Speed").AddComponent<Platform::Text>();
    auto& gauge = hud.AddComponent<Quorvane::TruckSpeedView>();
    ASSERT_TRUE(Testing::SetField(gauge, "_image", &bar));
    ASSERT_TRUE(Testing::SetField(gauge, "_image2", &bar2));
    ASSERT_TRUE(Testing::SetField(gauge, "_text", &text));
    container.Inject(gauge);
    world.Step(2);
    EXPECT_NEAR(bar.FillAmount(), c.firstBar, 1e-3f);
    EXPECT_NEAR(bar2.FillAmount(), c.secondBar, 1e-3f);
    EXPECT_EQ(text.GetText(), c.text);
}

// 10.5 and 11.5 are exact in binary, so both are true ties: "10" and "12" tell rounding to even
// from rounding halves up, which would give "11" for the first.
INSTANTIATE_TEST_SUITE_P(Speeds, GaugeTest,
                         ::testing::Values(GaugeCase{"Standing", 0.0f, 0.0f, 0.0f, "0"},
                                           GaugeCase{"AtSpeed2", 20.0f, 1.0f, 0.0f, "20"},
                                           GaugeCase{"HalfAgainSpeed2", 30.0f, 1.0f, 0.5f, "30"},
                                           // A half goes to the even neighbour.
                                           GaugeCase{"HalfDown", 10.5f, 0.525f, 0.0f, "10"},
                                           GaugeCase{"HalfUp", 11.5f, 0.575f, 0.0f, "12"}),
                         [](const auto& p) { return std::string(p.param.name); });

// Speed 2 is 20 and the offset is 1, so the effect needs more than 21: exactly 21 stays silent and
// 21.25 plays.
struct OverspeedCase {
    const char* name;
    float speed;
    bool playing;
};

class OverspeedTest : public VehicleEffectsTest, public ::testing::WithParamInterface<OverspeedCase> {};

TEST_P(OverspeedTest, PlaysOnlyBeyondSpeed2AndTheOffset) {
    const OverspeedCase& c = GetParam();
    ASSERT_TRUE(Load());
    SpeedHolder& holder = HoldSpeed(c.speed);
    GameObject& effectObject = GameObject::Create("Overspeed");
    auto& effect = effectObject.AddComponent<Platform::ParticleSystem>();
    // Starts from a stopped effect, so that a playing one after the steps must have been started
    // by the view.
    effect.Stop();
    auto& view = effectObject.AddComponent<Quorvane::OverspeedView>();
    ASSERT_TRUE(Testing::SetField(view, "_overspeedEffect", &effect));
    container.Inject(view);
    world.Step(3);
    EXPECT_EQ(effect.IsPlaying(), c.playing);
    // The holder is still running and passes the new speed on at the next step. The
    // BeyondTheOffset case is the one where the effect has something to stop.
    holder.speed = 10.0f;
    world.Step(2);
    EXPECT_FALSE(effect.IsPlaying()) << "stops once the truck slows";
}

INSTANTIATE_TEST_SUITE_P(Speeds, OverspeedTest,
                         ::testing::Values(OverspeedCase{"AtSpeed2", 20.0f, false},
                                           OverspeedCase{"ExactlyAtTheOffset", 21.0f, false},
                                           OverspeedCase{"BeyondTheOffset", 21.25f, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(VehicleEffectsTest, BrakeLightsStayOnForTheirMinimumTimeAfterABriefBrake) {
    ASSERT_TRUE(Load());
    Trucks().Spawn();
    TruckView& truck = *Trucks().Truck();
    truck.SetGears(GearsMode::Gears2);
    world.Step(5);
    ASSERT_FALSE(truck.Breaking());
    GameObject& on = GameObject::Create("LightOn");
    GameObject& off = GameObject::Create("LightOff");
    GameObject& lights = GameObject::Create("BrakeLights");
    // Being a child of the truck is the one tie to it that this test gives the signal, which is
    // neither injected nor handed a truck field.
    lights.GetTransform().SetParent(&truck.GetTransform(), false);
    auto& signal = lights.AddComponent<Quorvane::StopSignalView>();
    ASSERT_TRUE(Testing::SetField(signal, "_lightOn", std::vector<Platform::Object*>{&on}));
    ASSERT_TRUE(Testing::SetField(signal, "_lightOff", std::vector<Platform::Object*>{&off}));
    // A first frame without any braking, so the hold time must not count as running from the
    // start.
    world.Step();
    EXPECT_FALSE(on.ActiveSelf()) << "never braked: off";
    EXPECT_TRUE(off.ActiveSelf());

    // One physics step of braking.
    truck.SetGears(GearsMode::Brake);
    world.Step();
    ASSERT_TRUE(truck.Breaking());
    truck.SetGears(GearsMode::Gears2);
    world.Step();
    ASSERT_FALSE(truck.Breaking());
    // The brake is already released here, so the light is on because of its minimum time and not
    // because of the braking itself.
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());
    world.RunFor(0.14f); // 0.16 s after the brake
    EXPECT_TRUE(on.ActiveSelf()) << "held for 0.2 s";
    // 0.16 s plus 0.06 s makes 0.22 s, just past the minimum of 0.2 s.
    world.RunFor(0.06f);
    EXPECT_FALSE(on.ActiveSelf()) << "off once 0.2 s have passed";
    EXPECT_TRUE(off.ActiveSelf());
}

TEST_F(VehicleEffectsTest, APropHitTwiceDissolvesOnceThenGoes) {
    ASSERT_TRUE(Load());
    constexpr int HitLayer = 5;
    GameObject& prop = GameObject::Create("Prop");
    prop.GetTransform().SetPosition(Vector3(0.0f, 0.5f, 500.0f));
    prop.AddComponent<Platform::BoxCollider>().SetSize(Vector3(2.0f, 1.0f, 2.0f));
    auto& look = prop.AddComponent<Platform::MeshRenderer>();
    auto& dissolve = prop.AddComponent<Quorvane::DissolveHideOnCollision>();
    ASSERT_TRUE(Testing::SetField(dissolve, "_root", &prop));
    ASSERT_TRUE(Testing::SetField(dissolve, "_renderers", std::vector<Platform::Object*>{&look}));
    // The mask holds one bit per layer: 1 << 5 sets the bit for HitLayer alone, so layer 0 falls
    // outside it.
    ASSERT_TRUE(Testing::SetField(dissolve, "_collisionMask", 1 << HitLayer));
    ASSERT_TRUE(Testing::SetField(dissolve, "_delay", 0.2f));
    ASSERT_TRUE(Testing::SetField(dissolve, "_duration", 0.5f));
    // Turns false once the prop is destroyed, which lets the loop below notice the end without
    // touching a dead object.
    Ref<GameObject> propRef(&prop);
    Platform::Material* material = look.GetMaterial();

    // Drops a 0.5 wide box onto the prop. The prop's top is at 1.0 and a box centred at 1.3 has
    // its underside at 1.05, so it falls 0.05. The three x positions, -0.7, 0.7 and 0, keep the
    // boxes from overlapping on the 2.0 wide top.
    const auto drop = [](const char* name, int layer, float x, float height) {
        GameObject& box = GameObject::Create(name);
        box.SetLayer(layer);
        box.GetTransform().SetPosition(Vector3(x, height, 500.0f));
        box.AddComponent<Platform::BoxCollider>().SetSize(Vector3(0.5f, 0.5f, 0.5f));
        box.AddComponent<Platform::Rigidbody>().SetMass(10.0f);
    };
    drop("Unmasked", 0, -0.7f, 1.3f);
    world.RunFor(0.5f);
    EXPECT_FALSE(dissolve.Collided()) << "a layer outside the mask is ignored";

    drop("First", HitLayer, 0.7f, 1.3f);
    ASSERT_TRUE(world.StepUntil([&] { return dissolve.Collided(); }, 50));
    float last = 0.0f;
    bool dropped = false;
    for (int frame = 0; frame < 12; ++frame) { // 0.24 s: past the delay
        world.Step();
        // Released 0.08 s after the first hit was seen, so it lands well before the 0.7 s of delay
        // and dissolve are over.
        if (frame == 3) {
            drop("Second", HitLayer, 0.0f, 1.3f);
        }
    }
    int frames = 0;
    // The reference is tested before each read of the material, and the limit of 100 frames ends
    // the loop if the prop never goes.
    while (propRef && frames < 100) {
        const float value = material->GetFloat("_Dissolve");
        // Notes any fall in the value: a dissolve that began again would jump back towards 0. The
        // tolerance of 1e-6 ignores float noise.
        dropped = dropped || value < last - 1e-6f;
        last = value;
        world.Step();
        ++frames;
    }
    EXPECT_FALSE(dropped) << "a second hit does not start the dissolve again";
    EXPECT_FALSE(propRef) << "gone once dissolved";
    EXPECT_GT(last, 0.9f) << "the last frame seen before the end";
    // Delay and dissolve take 0.7 s, or 35 frames. Twelve have gone by before the counting starts,
    // so about 23 remain and 27 leaves a little slack.
    EXPECT_LE(frames, 27) << "one dissolve of 0.5 s";
}

// A bumper post that knocks away what runs into it: a car loses its drive, and each body is pushed
// along the post's own bounce direction plus away from the force point, seen from above.
TEST_F(VehicleEffectsTest, ADiscarderDisablesACarAndPushesEachBodyAwayFromItsForcePoint) {
    ASSERT_TRUE(Load());
    GameObject& post = GameObject::Create("Post");
    post.GetTransform().SetPosition(Vector3(0.0f, 1.0f, 500.0f));
    post.GetTransform().SetRotation(Platform::Math::Euler(0.0f, 90.0f, 0.0f));
    post.AddComponent<Platform::BoxCollider>().SetSize(Vector3(1.0f, 2.0f, 1.0f));
    auto& discarder = post.AddComponent<Quorvane::Discarder>();
    ASSERT_TRUE(Testing::SetField(discarder, "_forcePoint", &post.GetTransform()));
    // On a 100 kg body 300 gives 3 m/s along the post's own z, and the power of 100 below adds 1
    // m/s away from the force point.
    ASSERT_TRUE(Testing::SetField(discarder, "_bounceDirection", Vector3(0.0f, 0.0f, 300.0f)));
    ASSERT_TRUE(Testing::SetField(discarder, "_bouncePower", 100.0f));

    const auto fall = [this](const char* name, float x, bool car) -> Platform::Rigidbody& {
        GameObject& object = GameObject::Create(name);
        // Kept inactive while it is put together, so the car's view has its dependencies before it
        // wakes.
        object.SetActive(false);
        object.GetTransform().SetPosition(Vector3(x, 2.7f, 500.0f));
        auto& body = object.AddComponent<Platform::Rigidbody>();
        body.SetMass(100.0f);
        object.AddComponent<Platform::BoxCollider>().SetSize(Vector3(0.5f, 0.5f, 0.5f));
        if (car) {
            object.AddComponent<Quorvane::CarView>();
            container.InjectGameObject(object);
        }
        object.SetActive(true);
        return body;
    };
    // The bodies land on either side of the post's centre, so the outward push adds to one and
    // takes from the other: about 3 + 1 = 4 m/s for the box and 3 - 1 = 2 m/s for the car.
    Platform::Rigidbody& box = fall("Box", 0.4f, false);
    Platform::Rigidbody& car = fall("Car", -0.4f, true);
    ASSERT_TRUE(world.StepUntil([&] { return car.Velocity().x > 1.0f && box.Velocity().x > 1.0f; }, 50))
        << "the post's local +z is world +x after its quarter turn: 3 m/s that way for each";
    EXPECT_FALSE(car.GetComponent<Quorvane::CarView>()->Enabled()) << "its drive is cut";
    // The expected gap is 2 m/s, so asking for more than 1 leaves room for friction and contact
    // effects.
    EXPECT_GT(box.Velocity().x, car.Velocity().x + 1.0f) << "and 1 m/s away from the post's centre each";
}

} // namespace
