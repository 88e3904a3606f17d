/*
 * Runs the camera service against real road, truck and level services to check where the rig
 * stands, how it turns and what it shows. Each frame the service takes the truck's state, sets
 * targets for three position smoothers, passes the speed to the controller and writes the bend
 * shader globals. A braked truck draws the rig to its hood; a launched one makes it follow the
 * furthest road position reached. Tests call LoadLevel to spawn the truck and then Launch, except
 * where they need the truck braked or absent.
 */
#include "camera/CameraService.h"

#include "camera/CameraController.h"
#include "core/LevelsService.h"
#include "core/PauseService.h"
#include "core/StatService.h"
#include "core/UserDataService.h"
#include "game/camera/CameraRig.h"
#include "game/core/DataFolder.h"
#include "platform/assets/JsonFieldReader.h"
#include "platform/core/GameObject.h"
#include "platform/di/Container.h"
#include "platform/di/ITemplateFactory.h"
#include "platform/json/Json.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ShaderGlobals.h"
#include "road/RoadPathController.h"
#include "road/RoadPathService.h"
#include "road/RoadService.h"
#include "support/FieldSetter.h"
#include "support/TestWorld.h"
#include "truck/BaitView.h"
#include "truck/TruckController.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"
#include "ui/PopupService.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Platform::GameObject;
using Platform::Quaternion;
using Platform::Vector3;
using Quorvane::BaitView;
using Quorvane::CameraController;
using Quorvane::TruckController;
using Quorvane::TruckView;
using namespace Quorvane::Services;
using GearsMode = TruckService::Settings::GearsMode;
namespace Math = Platform::Math;

constexpr float Tolerance = 1e-3f;

constexpr const char* CameraSettings = R"({
    "_main":  {"_yaw": 0, "_pitch": 65, "_distancing": -30, "_minDistancing": -15, "_offset": [0, 2, 4],
               "_duration": 3, "_function": "Linear"},
    "_start": {"_yaw": 20, "_pitch": 45, "_distancing": -20, "_minDistancing": -10, "_offset": [2, 0, 0],
               "_duration": 1},
    "_death": {"_yaw": -40, "_pitch": 85, "_distancing": -50, "_minDistancing": -25, "_duration": 2},
    "_end":   {"_yaw": 90, "_pitch": 30, "_distancing": -10, "_minDistancing": -5, "_duration": 0.5}
})";

constexpr const char* RoadSettings = R"({
    "_roadWidth": 8, "_bendSpeed": 1, "_bendLength": 0.5, "_bendFunc": "Cubic",
    "_minBendValue": 0.5, "_maxBendValue": 2, "_minBendLength": 10, "_maxBendLength": 30,
    "_minStraightLength": 5, "_maxStraightLength": 20
})";

constexpr const char* TruckSettings = R"({"_baitDistance": 5, "_movement": {"_speed1": 10, "_speed2": 20}})";

// Must equal _speed2 in TruckSettings, since the speed cases count it as full speed.
constexpr float Speed2 = 20.0f;
// The hood sits a little above and ahead of the truck's origin.
const Vector3 HoodOffset{0.0f, 1.0f, 2.0f};

// Unlike ReadCameraSettings, this does not reset the record first, so a later read can change a
// few fields of settings already in use.
template <class Record>
void ReadRecord(Record& record, const char* text) {
    std::string error;
    const std::optional<Platform::Json> json = Platform::JsonParse(text, error);
    ASSERT_TRUE(json) << error;
    std::vector<std::string> errors;
    Platform::JsonFieldReader reader(*json, "settings.json", "", errors);
    record.Fields(static_cast<Platform::FieldVisitor&>(reader));
    ASSERT_TRUE(errors.empty()) << errors.front();
}

// Builds the truck the way its template would be laid out: a body with a controller and a hood
// point, and a bait of its own that slides along the road ahead of the hood.
class TruckFactory final : public Platform::ITemplateFactory<TruckView> {
public:
    explicit TruckFactory(Platform::Container& container) : _container(container) {}

    // The template argument is unnamed because the truck is put together here from scratch; the
    // parent is honoured.
    TruckView& Create(const GameObject&, Platform::Transform* parent) override {
        GameObject& bait = GameObject::Create("Bait");
        // Both objects stay inactive until their fields are set and injected, so no component
        // wakes half wired.
        bait.SetActive(false);
        BaitView& baitView = bait.AddComponent<BaitView>();
        GameObject& truck = GameObject::Create("Truck");
        truck.SetActive(false);
        truck.GetTransform().SetParent(parent, false);
        GameObject& hood = GameObject::Create("HoodPoint");
        hood.GetTransform().SetParent(&truck.GetTransform(), false);
        hood.GetTransform().SetLocalPosition(HoodOffset);
        truck.AddComponent<Platform::Rigidbody>();
        TruckController& controller = truck.AddComponent<TruckController>();
        TruckView& view = truck.AddComponent<TruckView>();
        // Fields are set by name, so the check catches a field that has been renamed.
        EXPECT_TRUE(Testing::SetField(view, "_hoodPoint", &hood.GetTransform()));
        EXPECT_TRUE(Testing::SetField(view, "_bait", &baitView));
        EXPECT_TRUE(Testing::SetField(view, "_controller", &controller));
        // The bait is not a child of the truck, so injecting the truck would not reach it.
        _container.InjectGameObject(bait);
        _container.InjectGameObject(truck);
        truck.SetActive(true);
        bait.SetActive(true);
        return view;
    }

private:
    Platform::Container& _container;
};

// The order of the members matters: the settings and plain services are declared before the
// container that refers to them, and the container before the factory built from it.
class CameraServiceTest : public ::testing::Test {
protected:
    Testing::DataFolder folder;
    Testing::TestWorld world;
    Testing::LogCapture log;
    UserDataService userData;
    StatService stats;
    CameraService::Settings cameraSettings;
    RoadService::Settings roadSettings;
    TruckService::Settings truckSettings;
    Platform::Container container;
    TruckFactory factory{container};
    GameObject* truckTemplate = nullptr;
    LevelsService* levels = nullptr;
    RoadPathService* roadPath = nullptr;
    Quorvane::RoadPathController* path = nullptr;
    RoadService* road = nullptr;
    TruckService* trucks = nullptr;
    CameraService* camera = nullptr;
    Testing::CameraRig rig;

    void SetUp() override {
        Testing::ReadCameraSettings(cameraSettings, CameraSettings);
        ReadRecord(roadSettings, RoadSettings);
        ReadRecord(truckSettings, TruckSettings);
        truckTemplate = &GameObject::Create("TruckTemplate");
        truckTemplate->SetActive(false);
        EXPECT_TRUE(Testing::SetField(truckSettings, "_template", truckTemplate));

        // All scene services share one inactive object, so they wake together after the whole
        // group has been bound and injected.
        GameObject& services = GameObject::Create("Services");
        services.SetActive(false);
        levels = &services.AddComponent<LevelsService>();
        levels->SetLevels({"Level1", "Level2"});
        PauseService& pause = services.AddComponent<PauseService>();
        roadPath = &services.AddComponent<RoadPathService>();
        camera = &services.AddComponent<CameraService>();
        container.BindInstance(services.AddComponent<Quorvane::Services::PopupService>());
        container.BindInstance(userData);
        container.BindInstance(stats);
        container.BindInstance(cameraSettings);
        container.BindInstance(roadSettings);
        container.BindInstance(truckSettings);
        container.BindInstance(*levels);
        container.BindInstance(pause);
        container.BindInstance(*roadPath);
        container.BindInstance(*camera);
        // Bound under its interface, which is the type that a consumer asks the container for.
        container.BindInstance<TruckFactory, Platform::ITemplateFactory<TruckView>>(factory);
        container.BindSingle<RoadService>();
        container.BindSingle<TruckService>();
        container.InjectGameObject(services);
        services.SetActive(true);
        road = &container.Resolve<RoadService>();
        trucks = &container.Resolve<TruckService>();
        // Comes after the camera settings are bound, because Build injects the controller from the
        // same container.
        rig.Build(container);

        // Along +z for 120 units, then half right; the level runs from 10 to 200.
        GameObject& level = GameObject::Create("Level");
        level.SetActive(false); // registered by hand below
        path = &level.AddComponent<Quorvane::RoadPathController>();
        path->SetStep(1.0f);
        path->SetStartPoint(10);
        path->SetEndpoint(200);
        std::string error;
        // The two legs measure 120 and about 84.9 units, 204.9 in all, so the endpoint at 200
        // still lies on the path. The second leg runs equally along x and z, a turn of 45 degrees.
        ASSERT_TRUE(path->Bake({Vector3(0, 0, 0), Vector3(0, 0, 120), Vector3(60, 0, 180)}, error)) << error;
    }

    // What a level start does up to the launch: the path registers, the truck spawns braked.
    void LoadLevel(int index) {
        // The level index is set before the path registers and the truck spawns, so both take
        // place under the chosen level.
        userData.SetCurrentLevel(index);
        roadPath->Register(*path);
        trucks->Spawn();
        ASSERT_NE(trucks->Truck(), nullptr);
        world.Step();
    }

    // Taking the truck off the brake switches the rig from the hood to the road; SetStartData then
    // restarts the follow and the camera blend.
    void Launch() {
        trucks->Truck()->SetGears(GearsMode::Gears2);
        camera->SetStartData();
    }

    // Needs a spawned truck, so LoadLevel must have run first.
    TruckView& Truck() { return *trucks->Truck(); }
    Platform::Transform& Root() { return rig.root->GetTransform(); }

    // Stands the truck on the road with its origin at a path position.
    void PlaceTruck(float pathPosition) {
        Truck().GetTransform().SetPositionAndRotation(
            path->WorldPosition(pathPosition, Lane::Passing),
            roadPath->WorldLookRotation(pathPosition, Lane::Passing));
    }
    // Moves the truck along the road a unit per frame (the bait can follow no faster than its
    // distance per frame), then holds it until the bait and the camera have caught up.
    void DriveTo(float from, float to) {
        const float direction = to >= from ? 1.0f : -1.0f;
        // Multiplying by the direction lets one condition serve both ways. From 10 to 150 it
        // places the truck at 10, 11, up to 149; from 150 to 135 at 150, 149, down to 136. Equal
        // ends skip the loop.
        for (float p = from; (to - p) * direction > 0.0f; p += direction) {
            PlaceTruck(p);
            world.Step();
        }
        PlaceTruck(to);
        world.Step(5);
    }
};

TEST_F(CameraServiceTest, LaunchJumpsToStartThenBlendsIntoMainOverItsDuration) {
    LoadLevel(0);
    Launch();
    // A reference to the controller's live values, so the later reads see the blend move on.
    const CameraController::CameraValues& values = rig.controller->Data();
    EXPECT_EQ(values.Yaw(), cameraSettings.Start().Yaw());
    EXPECT_EQ(values.Pitch(), cameraSettings.Start().Pitch());
    EXPECT_EQ(values.TargetData(), &cameraSettings.Main());
    EXPECT_TRUE(values.Transitioning());
    // The truck already stands on the road, but a launch resets the furthest position to 0, the
    // road's beginning and not the level's start at 10.
    EXPECT_EQ(camera->LastTruckSplinePosition(), 0.0f);

    // The follow starts again from the road's first sample; height follows more softly.
    const Vector3 first = path->WorldPosition(0.0f, Lane::Passing);
    // Value and target are compared exactly because a launch places the smoothers at the first
    // sample instead of easing them there.
    EXPECT_EQ(camera->ControllerX().Value(), first.x);
    EXPECT_EQ(camera->ControllerZ().Target(), first.z);
    EXPECT_EQ(camera->ControllerX().Speed(), 1.0f);
    EXPECT_EQ(camera->ControllerY().Speed(), 0.4f);
    EXPECT_EQ(camera->ControllerZ().Speed(), 1.0f);

    // Half of Main's 3 s. The pitch goes from Start's 45 to 55, halfway to 65.
    world.RunFor(1.5f);
    EXPECT_NEAR(values.Yaw(), 10.0f, Tolerance); // halfway from 20 to 0
    EXPECT_NEAR(values.Pitch(), 55.0f, Tolerance);
    world.RunFor(1.5f);
    EXPECT_NEAR(values.Yaw(), 0.0f, Tolerance);
    EXPECT_NEAR(values.Pitch(), 65.0f, Tolerance);
}

TEST_F(CameraServiceTest, ABrakedTruckDrawsTheRigToItsHoodAndLeavesItsRotation) {
    LoadLevel(0);
    ASSERT_EQ(Truck().TargetGears(), GearsMode::Brake);
    const Quaternion turned = Math::Euler(0.0f, 30.0f, 0.0f);
    // A turn the road would not give, so any rotation written while braked would show.
    Root().SetRotation(turned);
    PlaceTruck(40.0f);
    // Read once, as the truck stands still. The road runs along +z here, so the hood is 1 unit
    // above and 2 units ahead of the truck's origin.
    const Vector3 hood = Truck().HoodPosition();
    float distance = Math::Distance(Root().Position(), hood);
    for (int second = 0; second < 5; ++second) {
        world.RunFor(1.0f);
        const float now = Math::Distance(Root().Position(), hood);
        // The distance must shrink in each second, so the rig neither stalls nor swings past the
        // hood and away.
        EXPECT_LT(now, distance) << "second " << second;
        distance = now;
        EXPECT_NEAR(Math::Angle(Root().Rotation(), turned), 0.0f, 0.01f);
    }
    EXPECT_EQ(camera->ControllerX().Target(), hood.x);
    EXPECT_EQ(camera->ControllerY().Target(), hood.y);
    EXPECT_EQ(camera->ControllerZ().Target(), hood.z);
    // The rig stands where the smoothers are.
    EXPECT_EQ(Root().Position(), Vector3(camera->ControllerX().Value(), camera->ControllerY().Value(),
                                         camera->ControllerZ().Value()));
}

TEST_F(CameraServiceTest, TheRigFollowsTheFurthestRoadPositionAndTurnsWithTheRoad) {
    LoadLevel(0);
    Launch();
    // The corner lies at 120, so the rig has to finish on the diagonal leg.
    DriveTo(10.0f, 150.0f); // past the corner
    const float furthest = camera->LastTruckSplinePosition();
    EXPECT_NEAR(furthest, Truck().SplinePosition(), Tolerance);
    EXPECT_GT(furthest, 140.0f);
    const Vector3 target = path->WorldPosition(furthest, Lane::Passing);
    EXPECT_EQ(camera->ControllerX().Target(), target.x);
    EXPECT_EQ(camera->ControllerZ().Target(), target.z);
    const Quaternion along = roadPath->WorldLookRotation(furthest, Lane::Passing);
    EXPECT_NEAR(Math::Angle(Root().Rotation(), along), 0.0f, 0.01f);
    // The leg after the corner goes 60 along x and 60 along z, hence 45 degrees. Half a degree of
    // slack allows for the baked corner.
    EXPECT_NEAR(Math::Angle(Root().Rotation(), Math::Euler(0.0f, 45.0f, 0.0f)), 0.0f, 0.5f);

    // Rolling back: the rig stays at the furthest position reached.
    DriveTo(150.0f, 135.0f);
    EXPECT_LT(Truck().SplinePosition(), furthest - 10.0f);
    // The service keeps the largest position seen, so driving back to 135 changes neither the
    // follow target nor the rotation.
    EXPECT_EQ(camera->LastTruckSplinePosition(), furthest);
    EXPECT_EQ(camera->ControllerZ().Target(), target.z);
    EXPECT_NEAR(Math::Angle(Root().Rotation(), along), 0.0f, 0.01f);

    // The next launch starts the follow from the road's start again.
    Launch();
    EXPECT_EQ(camera->LastTruckSplinePosition(), 0.0f);
}

struct SpeedCase {
    float speed;
    Vector3 jointOffset; // Main's offset (0, 2, 4) scaled by speed / Speed2
    float fieldOfView;   // 23 + 22 x the default straight curve, which holds 1 beyond full speed
};

// The service divides the truck's speed by Speed2 and feeds the ratio to both inputs. At 10 it is
// 0.5: field of view 23 + 11 = 34 and offset (0, 1, 2). At 30 it is 1.5: the offset grows on to
// (0, 3, 6), while the field of view stays at 45.
TEST_F(CameraServiceTest, TruckSpeedOverSpeed2DrivesTheFieldOfViewAndThePivotOffset) {
    LoadLevel(0);
    Launch();
    // Half a second more than Main's duration, so Main's offset alone is being scaled.
    world.RunFor(3.5f); // Main reached
    const SpeedCase cases[] = {
        {0.0f, Vector3(0.0f, 0.0f, 0.0f), 23.0f},
        {10.0f, Vector3(0.0f, 1.0f, 2.0f), 34.0f},
        {Speed2, Vector3(0.0f, 2.0f, 4.0f), 45.0f},
        {30.0f, Vector3(0.0f, 3.0f, 6.0f), 45.0f},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.speed);
        Truck().GetRigidbody()->SetVelocity(Vector3(0.0f, 0.0f, c.speed));
        // Confirms that the speed set on the body is what the truck service reports, before the
        // slow wait below.
        ASSERT_EQ(trucks->Velocity(), c.speed);
        // Both inputs are smoothed and need time to settle within the tolerances.
        world.RunFor(30.0f);
        const Vector3 joint = rig.joint->LocalPosition();
        EXPECT_NEAR(joint.y, c.jointOffset.y, 0.02f);
        EXPECT_NEAR(joint.z, c.jointOffset.z, 0.02f);
        EXPECT_NEAR(rig.camera->FieldOfView(), c.fieldOfView, 0.05f);
    }
}

TEST_F(CameraServiceTest, BendGlobalsAreWrittenEveryFrameFromTheSettingsAndTheRoad) {
    LoadLevel(5); // past the straight first levels
    Launch();
    int bentFrames = 0;
    for (float p = 10.0f; p < 200.0f; p += 1.0f) {
        PlaceTruck(p);
        world.Step();
        // CameraSettings sets neither bend value, so the defaults of -0.3 apply. _Bend is written
        // as it stands, while _BendH is multiplied by the road's current bend.
        ASSERT_EQ(Platform::ShaderGlobals::GetGlobalFloat("_Bend"), -0.3f) << p;
        ASSERT_EQ(Platform::ShaderGlobals::GetGlobalFloat("_BendH"), -0.3f * road->BendH()) << p;
        // On a straight stretch the product is 0 whatever the factor, so frames with a real bend
        // are counted to show that the scaling was exercised.
        if (road->BendH() != 0.0f) {
            ++bentFrames;
        }
    }
    EXPECT_GT(bentFrames, 20);

    // Designer values scale the same way.
    ReadRecord(cameraSettings, R"({"_bend": 0.7, "_bendH": 2})");
    // A single frame picks up the new values, because the service reads the same settings object.
    world.Step();
    EXPECT_EQ(Platform::ShaderGlobals::GetGlobalFloat("_Bend"), 0.7f);
    EXPECT_EQ(Platform::ShaderGlobals::GetGlobalFloat("_BendH"), 2.0f * road->BendH());
}

TEST_F(CameraServiceTest, WithoutATruckNothingMovesAndTheGlobalsKeepTheirValues) {
    // Markers that differ from what the default settings would write, so a write without a truck
    // would show.
    Platform::ShaderGlobals::SetGlobalFloat("_Bend", 4.0f);
    Platform::ShaderGlobals::SetGlobalFloat("_BendH", 5.0f);
    Root().SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    // LoadLevel was not called, so no truck exists during this second.
    world.RunFor(1.0f);
    EXPECT_EQ(Platform::ShaderGlobals::GetGlobalFloat("_Bend"), 4.0f);
    EXPECT_EQ(Platform::ShaderGlobals::GetGlobalFloat("_BendH"), 5.0f);
    EXPECT_EQ(Root().Position(), Vector3(1.0f, 2.0f, 3.0f));
    // Launching without a truck still sets the placements.
    camera->SetStartData();
    EXPECT_EQ(rig.controller->Data().TargetData(), &cameraSettings.Main());
}

TEST_F(CameraServiceTest, DeathAndEndBlendFromThePlacementOnShow) {
    LoadLevel(0);
    Launch();
    // Lets the 3 s launch blend finish; until then Start would still be the record that the next
    // blend begins from.
    world.RunFor(3.5f);
    camera->SetDeathData();
    const CameraController::CameraValues& values = rig.controller->Data();
    EXPECT_EQ(values.InitialData(), &cameraSettings.Main());
    EXPECT_EQ(values.TargetData(), &cameraSettings.Death());
    world.RunFor(1.0f);
    EXPECT_NEAR(values.Pitch(), 75.0f, Tolerance); // halfway from 65 to 85 over Death's 2 s
    // With the second before, 2.5 s have passed since the death, more than its 2 s, so Death has
    // become the placement that End starts from.
    world.RunFor(1.5f);
    camera->SetEndData();
    EXPECT_EQ(values.InitialData(), &cameraSettings.Death());
    EXPECT_EQ(values.TargetData(), &cameraSettings.End());
    // Twice End's 0.5 s, so this also checks that the pitch holds at 30 once the blend is over.
    world.RunFor(1.0f);
    EXPECT_NEAR(values.Pitch(), 30.0f, Tolerance);
}

} // namespace
