/*
 * Loads the game's own truck template into the test world and checks that its parts are present
 * and work together: loss components, wheels, explosion, visible effects, camera shake and
 * windshield. The fixture first copies the assets the template names, registers its component
 * types and binds the services they need; only then can the template be loaded and launched. Tests
 * then drive the truck for some seconds and look at its components and children by path. One
 * derived fixture edits the template's JSON to add a crate whose material the explosion replaces.
 */
#include "camera/CameraService.h"
#include "camera/StressInducer.h"
#include "core/GameViewModel.h"
#include "core/LoseCommand.h"
#include "core/TruckExplodeCommand.h"
#include "core/UserDataService.h"
#include "finish/FinishComponents.h"
#include "finish/PizzaService.h"
#include "game/truck/TruckScene.h"
#include "horde/HordeComponents.h"
#include "horde/HordeService.h"
#include "horde/ZombieView.h"
#include "platform/core/Time.h"
#include "platform/json/Json.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/sdk/CameraShake.h"
#include "platform/sdk/HapticSource.h"
#include "skins/BlobShadow.h"
#include "sound/SoundComponents.h"
#include "truck/BoostView.h"
#include "truck/CarView.h"
#include "truck/CenterOfMass.h"
#include "truck/DriftService.h"
#include "truck/EnableParticleOnWheelColliderGrounded.h"
#include "truck/HeightLoseController.h"
#include "truck/LimitRotation.h"
#include "truck/OverspeedView.h"
#include "truck/SparksController.h"
#include "truck/StopSignalView.h"
#include "truck/TruckCollisionDeathController.h"
#include "truck/TruckExplosionController.h"
#include "truck/TruckFallController.h"
#include "truck/WheelView.h"
#include "util/DestroyOnParticleFinish.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {
using namespace TruckTesting;
using Quorvane::Services::FailReason;

// Returns the text unparsed, so that it can be loaded as it is or edited first.
std::string ShippedTemplate() {
    std::ifstream file(std::string(QUORVANE_ASSETS_DIR) + "/templates/Truck.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The shipped template with a roof crate whose material the burnt look replaces.
std::string WithBurntCrate() {
    std::string error;
    std::optional<Platform::Json> json = Platform::JsonParse(ShippedTemplate(), error);
    EXPECT_TRUE(json) << error;
    // A reference into the document, so the changes below end up in the text written out at the
    // end.
    Platform::Json& root = json->at("objects").at(0);
    root.at("children")
        .push_back(Platform::Json::parse(
            R"({"name": "Crate", "components": [{"type": "MeshRenderer", "_materials": [{"asset": "materials/Cardboard.json"}]}]})"));
    for (Platform::Json& component : root.at("components")) {
        if (component.at("type") == "TruckExplosionController") {
            // The renderer is named by its path from the root object, so it has to match the name
            // of the crate added above.
            component["_texturesReplace"] = Platform::Json::parse(
                R"([{"_renderer": {"ref": "Truck/Crate"}, "_material": {"asset": "materials/Burnt.json"}}])");
        }
    }
    return Platform::JsonDump(*json, true);
}

// The game's own truck template on the flat test road, its loss components injected.
class ShippedTruckTest : public TruckTest {
protected:
    void SetUp() override { SetUpWith(ShippedTemplate()); }

    // Takes the template text as a parameter so that a derived fixture can load an edited template
    // with the same setup. The order matters: files, component types and bindings must be in place
    // before Load and Launch. A failed assertion leaves this function early, and GoogleTest then
    // skips the test body.
    void SetUpWith(const std::string& templateText) {
        TruckTest::SetUp();
        // The template's looks come along: its renderers name the shipped materials.
        std::filesystem::create_directories(folder.File("materials"));
        // Files that are already there are kept, so a derived fixture can put its own materials in
        // the folder before calling this.
        std::filesystem::copy(
            std::filesystem::path(QUORVANE_ASSETS_DIR) / "materials", folder.File("materials"),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        // The loader finds component types by these names, so each type used in the template must
        // be registered before Load.
        registry.Register<Platform::ParticleSystem>("ParticleSystem");
        registry.Register<Platform::MeshRenderer>("MeshRenderer");
        // The roof's pizza stack and the drift's haptics and skid marks.
        registry.Register<Platform::HapticSource>("HapticSource");
        registry.Register<Platform::LineRenderer>("LineRenderer");
        registry.Register<StressInducer>("StressInducer");
        registry.Register<Quorvane::DestroyOnParticleFinish>("DestroyOnParticleFinish");
        registry.Register<Quorvane::BlobShadow>("BlobShadow");
        Quorvane::RegisterFinishComponents(registry);
        // Its sounds (silent here: no mixer is installed).
        Quorvane::RegisterSoundComponents(registry);
        for (const char* file : {"templates/PizzaBox.json", "templates/effects/SkidMark.json",
                                 "templates/effects/Sparks.json", "templates/effects/CrashSmoke.json"}) {
            // Copying a file does not create its folder, so that is done first.
            std::filesystem::create_directories(folder.File(file).parent_path());
            std::filesystem::copy_file(std::filesystem::path(QUORVANE_ASSETS_DIR) / file, folder.File(file),
                                       std::filesystem::copy_options::skip_existing);
        }
        container.BindInstance(userData);
        container.BindInstance(pizzaSettings);
        container.BindSingle<Quorvane::Services::PizzaService>();
        container.BindSingle<Quorvane::Services::DriftService>();
        // Clones the original line under the parent that the caller asks for.
        container.BindTemplateFactory<Platform::LineRenderer>(
            [](const GameObject& original, Platform::Transform* parent) -> GameObject& {
                return Platform::Instantiate(original, parent);
            });
        // Only bound: nothing here runs long enough to need the game flow behind them.
        GameObject& services = GameObject::Create("CameraServices");
        // Switched off before the services are added, so they can be injected while their object
        // stays inactive.
        services.SetActive(false);
        container.BindInstance(services.AddComponent<Quorvane::Services::CameraService>());
        // The template's horde sections register with the horde.
        Quorvane::RegisterHordeComponents(registry);
        // Default settings are enough, since no test here checks the horde itself.
        container.BindInstance(hordeSettings);
        container.BindInstance(zombieSettings);
        container.BindInstance(services.AddComponent<Quorvane::Services::HordeService>());
        container.BindIFactory<Quorvane::Commands::LoseCommand>();
        container.BindIFactory<Quorvane::Commands::TruckExplodeCommand>();
        ASSERT_TRUE(Load(TruckSettings(), templateText));
        truck = &Launch();
        ASSERT_NE(truck, nullptr);
    }

    // Accepts a path such as "Model/BrakeLights/On" from the truck's root. The child must exist,
    // because the result of the search is used without a check.
    GameObject& Child(const char* name) { return truck->GetTransform().Find(name)->GetGameObject(); }

    // Set by SetUpWith, and not null once a test body runs.
    TruckView* truck = nullptr;
    Quorvane::Services::UserDataService userData;
    Quorvane::Services::PizzaService::Settings pizzaSettings;
    Quorvane::Services::HordeService::Settings hordeSettings;
    Quorvane::ZombieView::Settings zombieSettings;
    // Lets a test check that loading and driving the truck gave no errors or warnings.
    Testing::LogCapture log;
};

TEST_F(ShippedTruckTest, ItCarriesEveryLossComponentAndDrivesWithoutTrippingThem) {
    GameObject& root = truck->GetGameObject();
    ASSERT_NE(truck->Exploder(), nullptr);
    // The truck's own reference must lead to the component on its root, not to some other
    // exploder.
    EXPECT_EQ(truck->Exploder(), root.GetComponent<Quorvane::TruckExplosionController>());
    EXPECT_NE(root.GetComponent<Quorvane::TruckCollisionDeathController>(), nullptr);
    EXPECT_NE(root.GetComponent<Quorvane::HeightLoseController>(), nullptr);
    auto* fall = root.GetComponent<Quorvane::TruckFallController>();
    ASSERT_NE(fall, nullptr);
    EXPECT_TRUE(fall->LoseOnFall());

    // Long enough to get well past 15 in speed; a loss component that reacts to normal driving
    // would show up below.
    world.RunFor(6.0f);
    EXPECT_GT(truck->ForwardSpeed(), 15.0f);
    EXPECT_FALSE(fall->Losed());
    // The height check switches itself off when it fires, so being enabled means it has not.
    EXPECT_TRUE(root.GetComponent<Quorvane::HeightLoseController>()->Enabled());
    EXPECT_EQ(truck->TargetGears(), GearsMode::Gears2);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0u);
}

// Every wheel collider has a drawn wheel that sits on it; the truck carries its roll limit and its
// low centre of mass.
TEST_F(ShippedTruckTest, ItsWheelsAreDrawnAndItCannotRollOver) {
    GameObject& root = truck->GetGameObject();
    const auto* limit = root.GetComponent<Quorvane::LimitRotation>();
    ASSERT_NE(limit, nullptr);
    EXPECT_GT(limit->LimitAngle(), 0.0f);
    const auto* centre = root.GetComponent<Quorvane::CenterOfMass>();
    ASSERT_NE(centre, nullptr);
    // Gives the suspension time to settle, so the poses compared below are those of a driving
    // truck.
    world.RunFor(2.0f);
    EXPECT_LT(truck->GetRigidbody()->CenterOfMass().y, 1.0f) << "below the body's own middle";

    std::vector<Quorvane::WheelView*> views;
    root.GetComponentsInChildren(views);
    std::vector<const Platform::WheelCollider*> drawn;
    for (const Quorvane::WheelView* view : views) {
        ASSERT_NE(view->WheelModel(), nullptr);
        ASSERT_NE(view->WheelCollider(), nullptr);
        Vector3 position;
        Platform::Quaternion rotation;
        view->WheelCollider()->GetWorldPose(position, rotation);
        // The drawn wheel follows the collider's pose as the physics reports it, suspension
        // included, to within a tenth of a millimetre.
        EXPECT_LT(Platform::Math::Distance(view->GetTransform().Position(), position), 1e-4f);
        EXPECT_NE(view->WheelModel()->GetGameObject().GetComponentInChildren<Platform::MeshRenderer>(),
                  nullptr)
            << "a wheel one can see";
        drawn.push_back(view->WheelCollider());
    }
    std::vector<const Platform::WheelCollider*> wheels;
    // Pointers to the two lists, so that neither is copied.
    for (const auto* list : {&truck->SteeringWheels(), &truck->OtherWheels()}) {
        for (const auto& wheel : *list) {
            wheels.push_back(wheel.Get());
        }
    }
    // The views and the truck list the wheels in different orders, so both are sorted by address.
    // Equal lists then mean that each collider has exactly one view: a missing or doubled view
    // would change the length or an entry.
    std::sort(drawn.begin(), drawn.end());
    std::sort(wheels.begin(), wheels.end());
    EXPECT_EQ(drawn, wheels);
}

TEST_F(ShippedTruckTest, ItsExplosionShowsTheEffectAndSwapsInTheBurntModel) {
    world.RunFor(2.0f);
    // Checked before the explosion, because the later checks prove a swap only if it starts from
    // this state.
    ASSERT_FALSE(Child("Explosion").ActiveSelf());
    ASSERT_TRUE(Child("Model").ActiveSelf());
    ASSERT_FALSE(Child("BurntModel").ActiveSelf());

    // Calls the explosion directly, so no collision or tag settings are involved.
    truck->Explode(30.0f, FailReason::Collision);
    EXPECT_TRUE(Child("Explosion").ActiveSelf());
    EXPECT_EQ(truck->TargetGears(), GearsMode::Neutral);
    EXPECT_TRUE(Child("Explosion").GetComponent<Platform::ParticleSystem>()->IsPlaying());

    // The settings' default swap delay; the test ends before the death delay needs the game flow.
    world.RunFor(0.3f + 2 * world.FrameTime());
    EXPECT_FALSE(Child("Model").ActiveSelf());
    EXPECT_TRUE(Child("BurntModel").ActiveSelf());
    GameObject& root = truck->GetGameObject();
    // The explosion switches off the checks that could still react to the wreck.
    EXPECT_FALSE(root.GetComponent<Quorvane::TruckFallController>()->Enabled());
    EXPECT_FALSE(root.GetComponent<Quorvane::HeightLoseController>()->Enabled());
    EXPECT_FALSE(root.GetComponent<Quorvane::LimitRotation>()->Enabled()) << "a wreck may tumble";

    // Tossed or not, its fire keeps rising straight up.
    truck->GetRigidbody()->SetAngularVelocity(Vector3(0.0f, 0.0f, 6.0f));
    world.RunFor(0.3f);
    EXPECT_GT(Platform::Math::Angle(truck->GetTransform().Up(), Platform::Math::Up), 10.0f);
    EXPECT_LT(Platform::Math::Angle(Child("Explosion").GetTransform().Up(), Platform::Math::Up), 1.0f);
}

// The effects a player sees on the truck: brake lights that light while it brakes, dust behind
// each rear wheel on the ground, blue boost flames, the overspeed streaks and sparks on contact.
TEST_F(ShippedTruckTest, ItShowsBrakeLightsWheelDustBoostOverspeedAndSparks) {
    GameObject& lights = Child("Model/BrakeLights");
    ASSERT_NE(lights.GetComponent<Quorvane::StopSignalView>(), nullptr);
    // The lit and the unlit lamps are separate objects, and one takes the place of the other.
    for (const char* name : {"Model/BrakeLights/On", "Model/BrakeLights/Off"}) {
        std::vector<Platform::MeshRenderer*> lamps;
        Child(name).GetComponentsInChildren(lamps, true);
        EXPECT_EQ(lamps.size(), 2u) << name << ": a lamp on each side, drawn";
    }
    // The truck has to be rolling on its wheels before the dust and the unlit brake lights mean
    // anything.
    world.RunFor(2.0f);
    EXPECT_FALSE(Child("Model/BrakeLights/On").ActiveSelf()) << "driving, not braking";
    EXPECT_TRUE(Child("Model/BrakeLights/Off").ActiveSelf());
    for (const char* name : {"DustRL", "DustRR"}) {
        ASSERT_NE(Child(name).GetComponent<Quorvane::EnableParticleOnWheelColliderGrounded>(), nullptr)
            << name;
        EXPECT_TRUE(Child(name).GetComponent<Platform::ParticleSystem>()->IsPlaying())
            << name << ": wheel grounded";
    }
    ASSERT_NE(Child("Overspeed").GetComponent<Quorvane::OverspeedView>(), nullptr);
    // Two seconds of driving are not enough for the streaks, so they must still be off.
    EXPECT_FALSE(Child("Overspeed").GetComponent<Platform::ParticleSystem>()->IsPlaying()) << "below Speed2";
    ASSERT_NE(truck->GetGameObject().GetComponent<Quorvane::SparksController>(), nullptr);

    ASSERT_NE(Child("Boost").GetComponent<Quorvane::BoostView>(), nullptr);
    truck->Boost(20.0f, 1.0f);
    // A tenth of the boost's one second, so the flames are checked while it is still running.
    world.RunFor(0.1f);
    EXPECT_TRUE(Child("Boost").GetComponent<Platform::ParticleSystem>()->IsPlaying());

    // Braking must swap the pair: the lit lamps come on and the unlit ones go off.
    truck->SetGears(GearsMode::Brake);
    world.RunFor(0.1f);
    EXPECT_TRUE(Child("Model/BrakeLights/On").ActiveSelf());
    EXPECT_FALSE(Child("Model/BrakeLights/Off").ActiveSelf());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}

TEST_F(ShippedTruckTest, ItShakesTheCameraOnABoostAndOnAHit) {
    // The template has no camera of its own in this test, so one is made here to receive the
    // shake.
    auto& shake = GameObject::Create("Camera").AddComponent<Platform::CameraShake>();
    world.RunFor(1.0f);
    EXPECT_FLOAT_EQ(shake.Trauma(), 0.0f) << "driving along shakes nothing";
    truck->Boost(20.0f, 0.5f);
    // Checked after a single step, because the trauma fades with time.
    world.Step();
    EXPECT_GT(shake.Trauma(), 0.3f) << "the boost";
    // Lets the boost's shake fade completely, so that whatever is measured below comes from the
    // hit.
    world.RunFor(2.0f);
    ASSERT_FLOAT_EQ(shake.Trauma(), 0.0f);

    GameObject& car = GameObject::Create("Car");
    car.SetLayer(3);
    // Straight ahead of the truck, 12 away, so it drives into the car by itself.
    car.GetTransform().SetPosition(truck->GetTransform().Position() + Vector3(0.0f, 1.0f, 12.0f));
    car.AddComponent<Platform::Rigidbody>().SetMass(200.0f);
    car.AddComponent<Platform::BoxCollider>().SetSize(Vector3(1.8f, 1.4f, 4.0f));
    float most = 0.0f;
    // The moment of the hit is not known and the trauma fades after it, so the highest value over
    // 120 steps is kept rather than the last one.
    for (int i = 0; i < 120; ++i) {
        world.Step();
        most = std::max(most, shake.Trauma());
    }
    EXPECT_GT(most, 0.3f) << "the hit";
}

// A box in its way only sparks; the first car it rams cracks its windshield, once, with a puff of
// smoke that goes along with the truck.
TEST_F(ShippedTruckTest, TheFirstCarItRamsCracksItsWindshield) {
    ASSERT_NE(truck->GetTransform().Find("Model/WindshieldCracked"), nullptr);
    // Builds a box 10 ahead of the truck. With car set it also carries a CarView, and that is the
    // only difference between the two, so a different reaction must come from it.
    const auto obstacle = [this](const char* name, bool car) -> GameObject& {
        GameObject& object = GameObject::Create(name);
        // Inactive while it is put together; it goes live only after its components are injected.
        object.SetActive(false);
        object.SetLayer(3);
        object.GetTransform().SetPosition(truck->GetTransform().Position() + Vector3(0.0f, 1.0f, 10.0f));
        object.AddComponent<Platform::Rigidbody>().SetMass(200.0f);
        object.AddComponent<Platform::BoxCollider>().SetSize(Vector3(1.8f, 1.4f, 4.0f));
        if (car) {
            object.AddComponent<Quorvane::CarView>().SetEnabled(false); // parked, no drive of its own
        }
        container.InjectGameObject(object);
        object.SetActive(true);
        return object;
    };
    // Counts the puffs among the truck's direct children, which also proves that they move along
    // with it. Only the start of the name is compared, so a suffix does no harm.
    const auto smokes = [this] {
        int count = 0;
        for (const Platform::Transform* child : truck->GetTransform().Children()) {
            count += child->GetGameObject().Name().starts_with("CrashSmoke") ? 1 : 0;
        }
        return count;
    };
    world.RunFor(1.0f);
    Platform::Destroy(obstacle("Crate", false));
    world.RunFor(0.5f);
    GameObject& crate = obstacle("Crate", false);
    ASSERT_TRUE(world.StepUntil([&] { return crate.GetTransform().Position().z > 12.0f; }, 150)) << "hit";
    // The crack is shown by switching the intact windshield's renderer off and the cracked object
    // on, so both halves are checked here and again after the car.
    EXPECT_TRUE(Child("Model/Windshield").GetComponent<Platform::MeshRenderer>()->Enabled());
    EXPECT_FALSE(Child("Model/WindshieldCracked").ActiveSelf());

    GameObject& car = obstacle("Car", true);
    // The smoke appears with the crack, so it marks the moment of the hit.
    ASSERT_TRUE(world.StepUntil([&] { return smokes() > 0; }, 150)) << "the car is hit";
    EXPECT_FALSE(Child("Model/Windshield").GetComponent<Platform::MeshRenderer>()->Enabled());
    EXPECT_TRUE(Child("Model/WindshieldCracked").ActiveSelf());
    // Clears the way for a second car, which the truck meets with its windshield already cracked.
    Platform::Destroy(car);
    obstacle("Car", true);
    world.RunFor(2.0f);
    // The first puff may have gone by now, so none is fine too; two would mean that the second car
    // cracked it again.
    EXPECT_LE(smokes(), 1) << "once";
}

// Uses the edited template with the crate. The crate hangs on the root and not on the model, so it
// stays in view when the model is hidden and its new material can be checked.
class BurntCrateTest : public ShippedTruckTest {
protected:
    // The two materials are written before the shared setup runs, because its copy step skips
    // files that exist. Their names differ, which is how the test tells them apart.
    void SetUp() override {
        std::filesystem::create_directories(folder.File("materials"));
        folder.Write("materials/Cardboard.json",
                     R"({"name": "Cardboard", "properties": {"_BaseColor": [0.8, 0.6, 0.4]}})");
        folder.Write("materials/Burnt.json",
                     R"({"name": "Burnt", "properties": {"_BaseColor": [0.1, 0.1, 0.1]}})");
        SetUpWith(WithBurntCrate());
    }
};

TEST_F(BurntCrateTest, TheSwapReplacesMaterialsToo) {
    const Platform::MeshRenderer* crate = Child("Crate").GetComponent<Platform::MeshRenderer>();
    ASSERT_NE(crate, nullptr);
    // No force, so the truck is not tossed and only the swap matters.
    truck->Explode(0.0f, FailReason::Fall);
    // Still short of the 0.3 s swap delay, so the old material must be in place.
    world.RunFor(0.2f);
    ASSERT_NE(crate->SharedMaterial(), nullptr);
    EXPECT_EQ(crate->SharedMaterial()->Name(), "Cardboard");
    // Brings the total to 0.3 s plus two frames, just past the swap.
    world.RunFor(0.1f + 2 * world.FrameTime());
    EXPECT_TRUE(Child("BurntModel").ActiveSelf());
    ASSERT_NE(crate->SharedMaterial(), nullptr);
    // The same renderer as before now has the other material: the swap changed it in place and did
    // not replace the object.
    EXPECT_EQ(crate->SharedMaterial()->Name(), "Burnt");
}

} // namespace
