#include "game/truck/TruckScene.h"
#include "platform/core/Transform.h"
#include "platform/json/Json.h"
#include "truck/CenterOfMass.h"
#include "truck/LimitRotation.h"
#include "truck/ModifyCenterOfMass.h"
#include "truck/WheelView.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace {

using namespace TruckTesting;
using Platform::Json;
using Platform::Quaternion;
using Platform::Transform;
namespace Math = Platform::Math;

constexpr float LimitAngle = 30.0f;
const Vector3 LowCentre(0.0f, 0.5f, 0.1f);

Json Parse(const std::string& text) {
    std::string error;
    std::optional<Json> json = Platform::JsonParse(text, error);
    EXPECT_TRUE(json) << error;
    return json ? *json : Json::object();
}

// A drawn wheel for one wheel collider, with a strut from the chassis to its centre.
std::string DrawnWheel(const std::string& wheel) {
    return fmt::format(R"([
        {{"name": "{0}View",
         "components": [{{"type": "WheelView", "_wheelCollider": {{"ref": "Truck/{0}"}},
                         "_wheelModel": {{"ref": "Truck/{0}View/Model", "component": "Transform"}}}}],
         "children": [{{"name": "Model"}}]}},
        {{"name": "{0}Top", "transform": {{"position": [0, 1.0, 0]}}}},
        {{"name": "{0}Strut",
         "components": [{{"type": "Suspension", "_xyScale": 0.1,
                         "_source": {{"ref": "Truck/{0}Top", "component": "Transform"}},
                         "_target": {{"ref": "Truck/{0}View", "component": "Transform"}}}}]}}])",
                       wheel);
}

// The test truck with the companions the shipped one carries: a low centre of mass, the tilt and
// yaw limit (optional) and drawn front-left and rear-left wheels.
std::string CompanionTruck(bool limitRotation, float roadLane = 0.0f) {
    Json json = Parse(TruckTemplate(roadLane));
    Json& root = json.at("objects").at(0);
    root.at("components")
        .push_back(Parse(fmt::format(R"({{"type": "CenterOfMass", "_center": [{}, {}, {}]}})", LowCentre.x,
                                     LowCentre.y, LowCentre.z)));
    if (limitRotation) {
        root.at("components")
            .push_back(Parse(fmt::format(R"({{"type": "LimitRotation", "_limitAngle": {}}})", LimitAngle)));
    }
    for (const char* wheel : {"WheelFL", "WheelRL"}) {
        for (const Json& child : Parse(DrawnWheel(wheel))) {
            root.at("children").push_back(child);
        }
    }
    return Platform::JsonDump(json, true);
}

// The model's rotation taken apart against the truck: steer about the truck's up, spin about the axle.
struct WheelAngles {
    float steer; // degrees
    float spin;  // radians, -pi..pi
};

WheelAngles Angles(const Transform& truck, const Transform& model) {
    const Quaternion local = Math::Inverse(truck.Rotation()) * model.Rotation();
    const Vector3 axle = local * Math::Right;
    const float steer = std::atan2(-axle.z, axle.x) * Math::Rad2Deg;
    const Quaternion spun = Math::Inverse(Math::AngleAxis(steer, Math::Up)) * local;
    const Vector3 forward = spun * Math::Forward;
    return {steer, std::atan2(-forward.y, forward.z)};
}

class VehicleCompanionsTest : public TruckTest {
protected:
    TruckView& Drive(bool limitRotation, float roadLane = 0.0f) {
        EXPECT_TRUE(Load(TruckSettings(), CompanionTruck(limitRotation, roadLane)));
        return Launch(GearsMode::Gears2);
    }
    Transform& Child(TruckView& truck, const char* path) { return *truck.GetTransform().Find(path); }
};

// Driving off the centre line toward a lane on the right: the drawn wheels sit on their colliders'
// suspension, the front one steers with the colliders, both roll with the road; the body's centre
// of mass is the designer's and the struts span chassis to wheel.
TEST_F(VehicleCompanionsTest, DrawnWheelsFollowTheirCollidersWhileTheTruckDrives) {
    TruckView& truck = Drive(true, 0.8f);
    Platform::Rigidbody& body = *truck.GetRigidbody();
    const auto* centre = truck.GetGameObject().GetComponent<Quorvane::CenterOfMass>();
    ASSERT_NE(centre, nullptr);
    world.Step();
    EXPECT_TRUE(centre->BodyAwake());
    EXPECT_NEAR(Math::Distance(body.CenterOfMass(), LowCentre), 0.0f, 1e-5f);

    Transform& root = truck.GetTransform();
    Transform& front = Child(truck, "WheelFLView");
    Transform& rear = Child(truck, "WheelRLView");
    const auto* frontCollider = front.GetGameObject().GetComponent<Quorvane::WheelView>()->WheelCollider();
    ASSERT_NE(frontCollider, nullptr);

    float widestSteer = 0.0f;
    float spun = 0.0f;
    float previousSpin = Angles(root, *front.Find("Model")).spin;
    const float startZ = root.Position().z;
    for (int i = 0; i < 150; ++i) { // 3 s
        world.Step();
        Vector3 position;
        Quaternion rotation;
        frontCollider->GetWorldPose(position, rotation);
        ASSERT_NEAR(Math::Distance(front.Position(), position), 0.0f, 1e-4f) << "frame " << i;
        const WheelAngles frontAngles = Angles(root, *front.Find("Model"));
        ASSERT_NEAR(frontAngles.steer, truck.SteeringAngle(), 0.05f) << "frame " << i;
        ASSERT_NEAR(Angles(root, *rear.Find("Model")).steer, 0.0f, 0.05f) << "the rear wheels never steer";
        widestSteer = std::max(widestSteer, frontAngles.steer);
        float step = frontAngles.spin - previousSpin;
        step -= 2.0f * Math::Pi * std::round(step / (2.0f * Math::Pi));
        spun += step;
        previousSpin = frontAngles.spin;

        const Transform& strut = Child(truck, "WheelFLStrut");
        const Vector3 top = Child(truck, "WheelFLTop").Position();
        ASSERT_NEAR(strut.LocalScale().z, Math::Distance(top, front.Position()), 1e-4f);
        ASSERT_NEAR(Math::Distance(strut.Position(), (top + front.Position()) * 0.5f), 0.0f, 1e-4f);
        ASSERT_NEAR(Math::Angle(strut.Forward(), front.Position() - top), 0.0f, 0.1f);
    }
    EXPECT_GT(widestSteer, 1.0f) << "the truck steered toward its lane on the right";
    EXPECT_GT(truck.RealRoadLane(), 0.5f);
    // Rolling without slip: the wheel turns a radian per radius of road, forward (top ahead).
    const float travelled = root.Position().z - startZ;
    EXPECT_GT(travelled, 30.0f);
    EXPECT_NEAR(spun, travelled / frontCollider->Radius(), 0.05f * travelled / frontCollider->Radius());
    EXPECT_LT(front.Position().y, Child(truck, "WheelFL").Position().y - 0.05f)
        << "the drawn wheel hangs on the suspension below its collider";
}

struct PushCase {
    const char* label;
    bool limited;
    Vector3 spin;      // rad/s in the truck's frame
    float tiltAtLeast; // the worst tilt or yaw seen is between these
    float tiltAtMost;
};

std::ostream& operator<<(std::ostream& out, const PushCase& c) {
    return out << c.label;
}

class RotationLimitTest : public VehicleCompanionsTest, public ::testing::WithParamInterface<PushCase> {};

// A hard sideways spin rolls a free truck onto its side; the limit holds it at the limit angle (give
// or take one physics step's turn, as the correction lands at the next step), roll and yaw alike.
TEST_P(RotationLimitTest, AHardSpinStaysWithinTheLimit) {
    const PushCase& c = GetParam();
    TruckView& truck = Drive(c.limited);
    world.RunFor(1.0f);
    Platform::Rigidbody& body = *truck.GetRigidbody();
    const Transform& root = truck.GetTransform();
    body.SetAngularVelocity(root.TransformDirection(c.spin));
    float worst = 0.0f;
    for (int i = 0; i < 100; ++i) {
        world.Step();
        worst =
            std::max({worst, Math::Angle(root.Up(), Math::Up), Math::Angle(root.Forward(), Math::Forward)});
    }
    EXPECT_GE(worst, c.tiltAtLeast);
    EXPECT_LE(worst, c.tiltAtMost);
}

INSTANTIATE_TEST_SUITE_P(
    Pushes, RotationLimitTest,
    ::testing::Values(PushCase{"free_roll", false, Vector3(0.0f, 0.0f, 6.0f), 60.0f, 180.0f},
                      PushCase{"limited_roll", true, Vector3(0.0f, 0.0f, 6.0f), LimitAngle - 1.0f,
                               LimitAngle + 6.0f * 0.02f * Math::Rad2Deg},
                      PushCase{"limited_yaw", true, Vector3(0.0f, 8.0f, 0.0f), LimitAngle - 1.0f,
                               LimitAngle + 8.0f * 0.02f * Math::Rad2Deg}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// A marker moved by code carries the centre of mass with it at the next physics step, and it keeps
// winning over a reset while the component runs.
TEST_F(VehicleCompanionsTest, TheCentreOfMassFollowsItsMarker) {
    Json json = Parse(TruckTemplate());
    Json& root = json.at("objects").at(0);
    root.at("components")
        .push_back(Parse(
            R"({"type": "ModifyCenterOfMass", "_centerOfMass": {"ref": "Truck/Marker", "component": "Transform"}})"));
    root.at("children").push_back(Parse(R"({"name": "Marker", "transform": {"position": [0, 0.4, 0.5]}})"));
    ASSERT_TRUE(Load(TruckSettings(), Platform::JsonDump(json, true)));
    TruckView& truck = Launch();
    Platform::Rigidbody& body = *truck.GetRigidbody();
    world.Step();
    EXPECT_NEAR(Math::Distance(body.CenterOfMass(), Vector3(0.0f, 0.4f, 0.5f)), 0.0f, 1e-4f);

    Transform& marker = Child(truck, "Marker");
    marker.SetLocalPosition(Vector3(0.3f, 0.7f, -0.2f));
    world.Step();
    EXPECT_NEAR(Math::Distance(body.CenterOfMass(), Vector3(0.3f, 0.7f, -0.2f)), 0.0f, 1e-4f);
    body.ResetCenterOfMass();
    world.Step();
    EXPECT_NEAR(Math::Distance(body.CenterOfMass(), Vector3(0.3f, 0.7f, -0.2f)), 0.0f, 1e-4f);

    truck.GetGameObject().GetComponent<Quorvane::ModifyCenterOfMass>()->SetEnabled(false);
    body.ResetCenterOfMass();
    world.Step();
    EXPECT_GT(Math::Distance(body.CenterOfMass(), Vector3(0.3f, 0.7f, -0.2f)), 0.3f) << "switched off";
}

// The companions name what they miss; nothing breaks.
TEST_F(VehicleCompanionsTest, MissingPartsAreNamed) {
    Testing::LogCapture log;
    GameObject& bare = GameObject::Create("Bare");
    bare.AddComponent<Quorvane::CenterOfMass>();
    bare.AddComponent<Quorvane::LimitRotation>();
    bare.AddComponent<Quorvane::ModifyCenterOfMass>();
    bare.AddComponent<Quorvane::WheelView>();
    world.Step(2);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 5u);
    EXPECT_TRUE(log.Contains("No Rigidbody find on Bare"));
    EXPECT_TRUE(log.Contains("WheelView on 'Bare' has no _wheelCollider"));
    EXPECT_TRUE(log.Contains("WheelView on 'Bare' has no _wheelModel"));
}

} // namespace
