/*
 * Tests components that switch game objects on or off, and the touch input one of them reads. The
 * finger tests put a set of touches into the static Input state, run the world for a stretch of
 * time and look at whether a hidden object was shown. The creation tests add a component to an
 * inactive object and then activate it, because waking is the moment at which the component
 * decides.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SessionState.h"
#include "platform/input/Input.h"
#include "support/TestWorld.h"
#include "util/DisableIfReleaseBuild.h"
#include "util/EnableBy3Fingers.h"
#include "util/EnableIfEditor.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {
using namespace Quorvane;
using Platform::GameObject;
using Platform::Input;
using Platform::Touch;
using Platform::TouchPhase;

// --- EnableBy3Fingers -----------------------------------------------------------------------

class EnableBy3FingersTest : public ::testing::Test {
protected:
    Testing::TestWorld world; // 0.02 s frames of real time
    GameObject& hidden = GameObject::Create("DebugButton");
    GameObject& host = GameObject::Create("Root");
    EnableBy3Fingers& fingers = host.AddComponent<EnableBy3Fingers>();

    // The object has to start inactive, or the tests could not tell that the component showed it.
    void SetUp() override {
        hidden.SetActive(false);
        fingers.SetObjects({&hidden});
    }

    // Replaces the current touches with count resting fingers, 100 units apart. The array holds
    // four, so count must be 0 to 4. The set stays in force over the following frames until the
    // next call.
    static void Fingers(int count) {
        std::array<Touch, 4> touches{};
        for (int i = 0; i < count; ++i) {
            touches[static_cast<std::size_t>(i)] =
                Touch{i, {100.0f * static_cast<float>(i), 200.0f}, TouchPhase::Stationary};
        }
        Input::SetTouches(std::span<const Touch>(touches.data(), static_cast<std::size_t>(count)));
    }
};

TEST_F(EnableBy3FingersTest, ThreeFingersHeldForTheDurationShowTheObjects) {
    Fingers(3);
    // The hold time is 3 s: 2.9 s is just short of it and the further 0.2 s passes it.
    world.RunFor(2.9f);
    EXPECT_TRUE(fingers.Touching());
    EXPECT_FALSE(hidden.ActiveSelf());
    world.RunFor(0.2f);
    EXPECT_TRUE(hidden.ActiveSelf());
}

TEST_F(EnableBy3FingersTest, LiftingAFingerRestartsTheTimer) {
    Fingers(3);
    world.RunFor(2.0f);
    Fingers(2);
    // One frame with two fingers is enough to drop the time gathered so far, 2 s here.
    world.Step();
    EXPECT_FALSE(fingers.Touching());
    Fingers(3);
    world.RunFor(2.9f);
    EXPECT_FALSE(hidden.ActiveSelf()) << "5 s since the first touch, but under 3 s since the restart";
    world.RunFor(0.2f);
    EXPECT_TRUE(hidden.ActiveSelf());
}

TEST_F(EnableBy3FingersTest, OtherFingerCountsNeverShowAnything) {
    // Four is in the list because the count must be exactly three, not at least three.
    for (int count : {0, 1, 2, 4}) {
        Fingers(count);
        world.RunFor(4.0f);
        EXPECT_FALSE(fingers.Touching()) << count << " fingers";
        EXPECT_FALSE(hidden.ActiveSelf()) << count << " fingers";
    }
}

TEST_F(EnableBy3FingersTest, ShowsAgainEveryFrameWhileHeld) {
    Fingers(3);
    world.RunFor(3.1f);
    ASSERT_TRUE(hidden.ActiveSelf());
    // Something else hiding the object does not last: the next frame with the fingers still down
    // shows it again.
    hidden.SetActive(false);
    world.Step();
    EXPECT_TRUE(hidden.ActiveSelf());
}

TEST(InputTest, FingersReportedOneByOneAgeEachFrame) {
    Platform::SessionState::ResetAll(); // no engine here to start the session clean
    Input::BeginTouch(7, {1.0f, 2.0f});
    Input::BeginTouch(9, {3.0f, 4.0f});
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // A new frame turns Began into Stationary for a finger that has not moved.
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Input::MoveTouch(9, {5.0f, 6.0f});
    Input::EndTouch(7, {1.0f, 2.0f});
    EXPECT_EQ(Input::TouchCount(), 2) << "an ended touch counts for the frame it ends in";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).position, Platform::Vector2(5.0f, 6.0f));
    // Finger 7 ended in the last frame and is dropped now, so finger 9 moves from index 1 to index
    // 0 and index 1 is out of range.
    Input::NewFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 9);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
    // Finger 9 is still down, so the static state is cleared before other tests run.
    Platform::SessionState::ResetAll();
}

// --- Objects switched on creation -----------------------------------------------------------

TEST(DisableIfReleaseBuildTest, OnlyABuildForPlayersSwitchesItsObjectOff) {
    Testing::TestWorld world;
    GameObject& dev = GameObject::Create("DevTools");
    // Inactive while it is put together, so the component wakes only once the child is in place.
    dev.SetActive(false);
    GameObject& child = GameObject::Create("Panel");
    child.GetTransform().SetParent(&dev.GetTransform());
    dev.AddComponent<DisableIfReleaseBuild>();
    dev.SetActive(true); // wakes it
    const bool shown = !DisableIfReleaseBuild::IsReleaseBuild;
    EXPECT_EQ(dev.ActiveSelf(), shown);
    EXPECT_EQ(child.ActiveInHierarchy(), shown);
    world.Step();
    EXPECT_EQ(dev.ActiveSelf(), shown);
}

TEST(EnableIfEditorTest, ActiveOnlyWhenRevertedSinceTheGameIsNoEditor) {
    for (const bool revert : {false, true}) {
        Testing::TestWorld world;
        GameObject& object = GameObject::Create("EditorOnly");
        object.SetActive(false);
        // The flag must be set before the object is activated, since waking reads it.
        object.AddComponent<EnableIfEditor>().SetRevert(revert);
        object.SetActive(true); // wakes it
        world.Step();
        EXPECT_EQ(object.ActiveSelf(), revert) << "revert " << revert;
    }
}

} // namespace
