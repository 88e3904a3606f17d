/*
 * Checks how SpatialService places, orders and removes the UI markers that belong to objects in
 * the world. A source is projected through the camera of the current CameraController, and its
 * viewport position is scaled to the size of the marker container. Moving markers follow their
 * source on each frame, jumping while hidden and gliding while visible; static ones fill the
 * container. The fixture therefore needs a rig, a camera and a service before the first marker is
 * made. The alarm tests build on it and reach the service through the container, by way of
 * ZombieAlarmView.
 */
#include "ui/SpatialService.h"

#include "camera/CameraController.h"
#include "game/ui/UiTesting.h"
#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/di/Container.h"
#include "platform/input/Screen.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/FieldSetter.h"
#include "support/TestWorld.h"
#include "ui/ZombieAlarmView.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Platform::GameObject;
using Platform::Vector2;
using Platform::Vector3;
using Testing::SetField;

// A 1080 x 1920 screen with a reference width of 1080, the current rig's camera at the origin
// looking along +z (vertical field of view 60 degrees), and the marker container.
class SpatialServiceTest : public ::testing::Test {
protected:
    Testing::TestWorld world;
    Testing::LogCapture log; // the bare rig reports that it has no camera settings
    Platform::ComponentRegistry registry;
    // Declared after the registry, so the scope ends before the registry it refers to is
    // destroyed.
    Platform::ComponentRegistry::Scope scope{registry};
    Platform::Container container;
    Platform::Camera* camera = nullptr;
    // Has to stand before root, whose initialiser adds a component to this object.
    GameObject& ui = GameObject::Create("Markers");
    Platform::RectTransform& root = ui.AddComponent<Platform::RectTransform>();
    Quorvane::Services::SpatialService* service = nullptr;
    GameObject& templ = GameObject::Create("Marker");

    void SetUp() override {
        registry.Register<Platform::RectTransform>("RectTransform");
        registry.Register<Platform::Animator>("Animator");
        Platform::Screen::SetSize(1080, 1920);

        GameObject& rig = GameObject::Create("Rig");
        // The rig is activated only after it has its camera, and the ASSERT below confirms that it
        // then became the current one. The service finds the camera through that static, not
        // through a field.
        rig.SetActive(false);
        GameObject& cameraObject = GameObject::Create("Camera");
        cameraObject.GetTransform().SetParent(&rig.GetTransform(), false);
        camera = &cameraObject.AddComponent<Platform::Camera>();
        // Width over height is 0.5625, the factor that QuarterRight uses.
        camera->SetAspect(1080, 1920);
        rig.AddComponent<Quorvane::CameraController>().SetCameraTransform(&cameraObject.GetTransform());
        rig.SetActive(true);
        ASSERT_EQ(Quorvane::CameraController::Current()->Camera(), camera);

        GameObject& serviceObject = GameObject::Create("Spatial");
        // The root and the target resolution are set before the service wakes.
        serviceObject.SetActive(false);
        service = &serviceObject.AddComponent<Quorvane::Services::SpatialService>();
        ASSERT_TRUE(SetField(*service, "_root", &root));
        ASSERT_TRUE(UiTesting::ReadFields(*service, R"({"_targetResolution": [1080, 1920]})"));
        container.BindInstance(*service);
        serviceObject.SetActive(true);

        // A copy of an inactive template starts hidden, so by default the markers jump to their
        // place. Tests that need a gliding marker activate the template first.
        templ.SetActive(false);
        auto& rect = templ.AddComponent<Platform::RectTransform>();
        // The centre anchors and the offset of 7 differ from what the service gives its markers,
        // so the tests for anchors at 0 and position 0 show that Create replaces the template's
        // values.
        rect.SetAnchorMin(Vector2(0.5f));
        rect.SetAnchorMax(Vector2(0.5f));
        rect.SetAnchoredPosition(Vector2(7.0f, 7.0f));
    }

    GameObject& Source(const Vector3& position) {
        GameObject& source = GameObject::Create("Zombie");
        source.GetTransform().SetPosition(position);
        return source;
    }
    Platform::RectTransform& Marker(GameObject& source, bool isStatic = false) {
        return service->Create(*templ.GetComponent<Platform::RectTransform>(), source.GetTransform(),
                               isStatic);
    }

public:
    // How far right of the centre a point 10 units ahead shows at viewport x 0.75.
    static float QuarterRight() { return 0.5f * 10.0f * std::tan(30.0f * Platform::Math::Deg2Rad) * 0.5625f; }
};

struct ProjectionCase {
    const char* name;
    Vector3 position;
    // The anchored position in reference units, measured from the container's lower left corner:
    // viewport (0.75, 0.5) gives 0.75 * 1080 = 810 and 0.5 * 1920 = 960.
    Vector2 expected;
};

class MarkerProjectionTest : public SpatialServiceTest,
                             public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(MarkerProjectionTest, AHiddenMarkerJumpsToItsSourcesPlaceInReferenceUnits) {
    Platform::RectTransform& marker = Marker(Source(GetParam().position));
    // One frame is enough, because a hidden marker does not glide.
    world.Step();
    EXPECT_NEAR(marker.AnchoredPosition().x, GetParam().expected.x, 0.05f);
    EXPECT_NEAR(marker.AnchoredPosition().y, GetParam().expected.y, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Spatial, MarkerProjectionTest,
    ::testing::Values(ProjectionCase{"Centre", Vector3(0.0f, 0.0f, 10.0f), Vector2(540.0f, 960.0f)},
                      ProjectionCase{"QuarterRight", Vector3(SpatialServiceTest::QuarterRight(), 0.0f, 10.0f),
                                     Vector2(810.0f, 960.0f)},
                      ProjectionCase{"FarAway", Vector3(0.0f, 0.0f, 500.0f), Vector2(540.0f, 960.0f)}),
    [](const ::testing::TestParamInfo<ProjectionCase>& param) { return std::string(param.param.name); });

TEST_F(SpatialServiceTest, TheHeightFollowsTheScreensAspect) {
    // The width stays at 1080 units and the height follows the aspect: 1080 * 2160 / 1080 = 2160,
    // whose half is 1080. With the reference height of 1920 it would be 960. The camera gets the
    // same aspect, so that its projection matches the screen.
    Platform::Screen::SetSize(1080, 2160); // a taller phone: the same viewport centre sits higher
    camera->SetAspect(1080, 2160);
    Platform::RectTransform& marker = Marker(Source(Vector3(0.0f, 0.0f, 10.0f)));
    world.Step();
    EXPECT_NEAR(marker.AnchoredPosition().y, 1080.0f, 0.05f);
}

// In a canvas that fits a landscape screen by its height, the container is wider than the reference
// width: the viewport's centre is the container's centre all the same.
TEST(SpatialServiceCanvasTest, AContainerInACanvasPlacesMarkersInItsOwnSize) {
    Testing::TestWorld world;
    Testing::LogCapture log;
    Platform::ComponentRegistry registry;
    Platform::ComponentRegistry::Scope scope{registry};
    registry.Register<Platform::RectTransform>("RectTransform");
    Platform::Screen::SetSize(1280, 720);
    GameObject& rig = GameObject::Create("Rig");
    rig.SetActive(false);
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.GetTransform().SetParent(&rig.GetTransform(), false);
    cameraObject.AddComponent<Platform::Camera>().SetAspect(1280, 720);
    rig.AddComponent<Quorvane::CameraController>().SetCameraTransform(&cameraObject.GetTransform());
    rig.SetActive(true);

    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Platform::RectTransform>();
    canvas.AddComponent<Platform::Canvas>(); // 720 x 1280 reference: 2275.6 x 1280 units here
    GameObject& markers = GameObject::Create("Markers");
    markers.GetTransform().SetParent(&canvas.GetTransform(), false);
    auto& root = markers.AddComponent<Platform::RectTransform>();
    // Anchors at opposite corners and a zero size delta give the container exactly the size of its
    // parent, the canvas.
    root.SetAnchorMin(Vector2(0.0f));
    root.SetAnchorMax(Vector2(1.0f));
    root.SetSizeDelta(Vector2(0.0f)); // the whole canvas
    markers.SetActive(false);
    auto& service = markers.AddComponent<Quorvane::Services::SpatialService>();
    ASSERT_TRUE(SetField(service, "_root", &root));
    ASSERT_TRUE(UiTesting::ReadFields(service, R"({"_targetResolution": [720, 1280]})"));
    markers.SetActive(true);

    GameObject& templ = GameObject::Create("Marker");
    templ.SetActive(false);
    templ.AddComponent<Platform::RectTransform>();
    GameObject& zombie = GameObject::Create("Zombie");
    zombie.GetTransform().SetPosition(Vector3(0.0f, 0.0f, 10.0f));
    auto& marker =
        service.Create(*templ.GetComponent<Platform::RectTransform>(), zombie.GetTransform(), false);
    world.Step();
    // The canvas is 1280 units high and 1280 / 0.5625 = 2275.6 wide, so its centre is at x 1137.8
    // and y 640. Using the reference width of 720 would put the marker at x 360.
    EXPECT_NEAR(marker.AnchoredPosition().x, 1280.0f / (720.0f / 1280.0f) / 2.0f, 0.1f);
    EXPECT_NEAR(marker.AnchoredPosition().y, 640.0f, 0.1f);
    // The screen size is static, so the landscape size must not stay behind for later tests.
    Platform::Screen::SetSize(720, 1280);
}

TEST_F(SpatialServiceTest, AMovingMarkerHangsFromTheLowerLeftCornerAndAVisibleOneGlides) {
    // An active template makes a visible copy, which is the one that glides.
    templ.SetActive(true);
    Platform::RectTransform& marker = Marker(Source(Vector3(0.0f, 0.0f, 10.0f)));
    EXPECT_EQ(marker.AnchorMin(), Vector2(0.0f));
    EXPECT_EQ(marker.AnchorMax(), Vector2(0.0f));
    EXPECT_EQ(&marker.GetTransform().Parent()->GetGameObject(), &ui);
    world.Step();
    const Vector2 first = marker.AnchoredPosition();
    EXPECT_GT(first.x, 0.0f);
    EXPECT_LT(first.x, 540.0f) << "glides from where it was, not a jump";
    world.Step(5);
    // After six frames the marker has come closer to 540 and still not reached it, so the movement
    // is spread over many frames.
    EXPECT_GT(marker.AnchoredPosition().x, first.x);
    EXPECT_LT(marker.AnchoredPosition().x, 540.0f);
}

TEST_F(SpatialServiceTest, AStaticMarkerFillsTheContainerAndStaysPut) {
    // The source is off the centre on purpose: a marker that followed it would leave position 0.
    Platform::RectTransform& overlay = Marker(Source(Vector3(3.0f, 0.0f, 10.0f)), true);
    EXPECT_EQ(overlay.AnchorMin(), Vector2(0.0f));
    EXPECT_EQ(overlay.AnchorMax(), Vector2(1.0f));
    EXPECT_EQ(overlay.AnchoredPosition(), Vector2(0.0f));
    EXPECT_EQ(overlay.SizeDelta(), Vector2(0.0f));
    world.Step(3);
    EXPECT_EQ(overlay.AnchoredPosition(), Vector2(0.0f));
    EXPECT_EQ(service->StaticCount(), 1u);
    EXPECT_EQ(service->MovingCount(), 0u);
}

TEST_F(SpatialServiceTest, AMarkerDiesWithinAFrameOfItsSource) {
    GameObject& walker = Source(Vector3(0.0f, 0.0f, 10.0f));
    GameObject& stander = Source(Vector3(1.0f, 0.0f, 10.0f));
    GameObject& survivor = Source(Vector3(2.0f, 0.0f, 10.0f));
    // A Ref turns false once its object is destroyed, so it can be tested afterwards, where a
    // plain reference would dangle.
    const Platform::Ref<Platform::RectTransform> moving(&Marker(walker));
    const Platform::Ref<Platform::RectTransform> overlay(&Marker(stander, true));
    const Platform::Ref<Platform::RectTransform> kept(&Marker(survivor));
    world.Step();
    Platform::Destroy(walker);
    Platform::Destroy(stander);
    world.Step(); // the sources go at the end of this frame
    world.Step(); // and their markers at the end of this one
    EXPECT_FALSE(moving);
    EXPECT_FALSE(overlay);
    EXPECT_TRUE(kept);
    EXPECT_EQ(service->MovingCount(), 1u);
    EXPECT_EQ(service->StaticCount(), 0u);
    EXPECT_EQ(root.GetTransform().Children().size(), 1u);
}

TEST_F(SpatialServiceTest, MarkersAreOrderedNearestFirstInTheContainer) {
    // Out of order on purpose, so that creation order and distance order differ. Sorted, the
    // indices are 1 (5), 3 (10), 0 (20) and 2 (40).
    const std::vector<float> distances = {20.0f, 5.0f, 40.0f, 10.0f};
    std::vector<GameObject*> sources;
    std::vector<Platform::Transform*> markers;
    for (float z : distances) {
        sources.push_back(&Source(Vector3(0.0f, 1.0f, z)));
        markers.push_back(&Marker(*sources.back()).GetTransform());
    }
    // This source is the nearest of all, yet its marker is expected last: static markers stand
    // behind the moving ones in the child list and take no part in the sorting.
    GameObject& overlaySource = Source(Vector3(0.0f, 0.0f, 1.0f));
    Platform::Transform& overlay = Marker(overlaySource, true).GetTransform();
    world.Step();
    const std::vector<Platform::Transform*> nearestFirst = {markers[1], markers[3], markers[0], markers[2],
                                                            &overlay};
    EXPECT_EQ(root.GetTransform().Children(), nearestFirst);

    // The order follows the sources as they move.
    sources[2]->GetTransform().SetPosition(Vector3(0.0f, 1.0f, 2.0f));
    world.Step();
    const std::vector<Platform::Transform*> moved = {markers[2], markers[1], markers[3], markers[0],
                                                     &overlay};
    EXPECT_EQ(root.GetTransform().Children(), moved);
}

// The zombie's alarm: an animator marker with an "End" trigger, created on the zombie's first frame.
class ZombieAlarmTest : public SpatialServiceTest {
protected:
    Quorvane::ZombieAlarmView* alarm = nullptr;
    GameObject* zombie = nullptr;

    void SetUp() override {
        SpatialServiceTest::SetUp();
        // The copy would be visible if it were left as the template is, so the alarm has to hide
        // it itself.
        templ.SetActive(true);
        UiTesting::AddAnimator(templ, {"End"});
        zombie = &Source(Vector3(0.0f, 0.0f, 10.0f));
        // The alarm gets its template and its injected service before it wakes.
        zombie->SetActive(false);
        alarm = &zombie->AddComponent<Quorvane::ZombieAlarmView>();
        ASSERT_TRUE(SetField(*alarm, "_template", &templ));
        container.InjectGameObject(*zombie);
        zombie->SetActive(true);
    }
};

TEST_F(ZombieAlarmTest, TheAlarmIsCreatedHiddenAndShownOnlyOnceUntilItEnds) {
    // The call is not remembered either: after the first frame the copy exists but is still
    // inactive.
    alarm->Show(true); // before its first frame: nothing to show yet
    world.Step();
    Platform::Animator* copy = alarm->Instance();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, templ.GetComponent<Platform::Animator>());
    EXPECT_FALSE(copy->GetGameObject().ActiveSelf());
    world.Step();
    EXPECT_NEAR(copy->GetComponent<Platform::RectTransform>()->AnchoredPosition().x, 540.0f, 0.05f)
        << "a hidden alarm keeps jumping to its place";

    alarm->Show(true);
    EXPECT_TRUE(copy->GetGameObject().ActiveSelf());
    world.Step(10);
    const float played = copy->NormalizedTime();
    ASSERT_GT(played, 0.0f);
    alarm->Show(true);
    // After a restart the time would be that of a single frame, less than the ten frames played
    // before.
    world.Step();
    EXPECT_GT(copy->NormalizedTime(), played) << "showing again does not restart the animation";

    alarm->Show(false);
    EXPECT_TRUE(UiTesting::TakeTrigger(*copy, "End"));
}

TEST_F(ZombieAlarmTest, TheAlarmGoesWithItsZombie) {
    world.Step();
    const Platform::Ref<Platform::Animator> copy(alarm->Instance());
    ASSERT_TRUE(copy);
    Platform::Destroy(*zombie);
    // The zombie goes at the end of the first frame. The service then finds the source missing,
    // and the copy goes at the end of the second.
    world.Step(2);
    EXPECT_FALSE(copy);
}

} // namespace
