/*
 * Tests which object a pointer hits and which components hear about it. Raycast is asked directly
 * for the topmost target at a screen position; the other tests queue Input reports and call
 * world.Step(), in which the ui module takes the frame's events and sends them to the handlers. A
 * press fixes where the pointer's later drags and release go, and the recorders' logs show what
 * arrived and in what order.
 */
#include "UiTestScene.h"

namespace {

using namespace UiTesting;
using Platform::Canvas;
using Platform::CanvasGroup;
using Platform::Graphic;
using Platform::UiInput;

class UiInputTest : public UiTest {
protected:
    // These members are built in declaration order, and the order matters: Front is created after
    // Back, so it is the later sibling and lies on top where they overlap.
    GameObject& canvas = MakeCanvas();
    // Two overlapping squares: Back (0..200) is drawn first, Front (100..300) after it.
    GameObject& back = MakeRect(canvas, "Back", {0, 0}, {200, 200});
    GameObject& front = MakeRect(canvas, "Front", {100, 0}, {200, 200});
};

TEST_F(UiInputTest, WhatIsDrawnLaterIsHitFirst) {
    EXPECT_EQ(UiInput::Raycast({50, 50}), &back);
    EXPECT_EQ(UiInput::Raycast({150, 50}), &front) << "the later sibling is on top";
    EXPECT_EQ(UiInput::Raycast({250, 50}), &front);
    EXPECT_EQ(UiInput::Raycast({350, 50}), nullptr);

    // Back starts at 0, so the child covers x 120..170 and y 0..50, and (150, 25) lies in the
    // child, in Back and in Front at once.
    GameObject& child = MakeRect(back, "Child", {120, 0}, {50, 50});
    EXPECT_EQ(UiInput::Raycast({150, 25}), &front)
        << "a child is drawn with its parent, below later siblings";
    front.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(UiInput::Raycast({150, 25}), &child) << "a child is drawn over its parent";
    EXPECT_EQ(UiInput::Raycast({150, 100}), &back);
}

TEST_F(UiInputTest, PointersPassThroughWhatIsNotARaycastTarget) {
    front.GetComponent<Graphic>()->SetRaycastTarget(false);
    EXPECT_EQ(UiInput::Raycast({150, 50}), &back);
    front.GetComponent<Graphic>()->SetRaycastTarget(true);
    front.GetComponent<Graphic>()->SetEnabled(false);
    EXPECT_EQ(UiInput::Raycast({150, 50}), &back);
    front.GetComponent<Graphic>()->SetEnabled(true);
    front.SetActive(false);
    EXPECT_EQ(UiInput::Raycast({150, 50}), &back);
    front.SetActive(true);

    // A group that does not block raycasts opens its whole subtree.
    GameObject& child = MakeRect(front, "Child", {0, 0}, {50, 50});
    CanvasGroup& group = front.AddComponent<CanvasGroup>();
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(UiInput::Raycast({120, 20}), &back);
    // The child's own group blocks raycasts and cuts it off from the group on Front, so the child
    // is hit again although Front's group still lets pointers through.
    child.AddComponent<CanvasGroup>().SetIgnoreParentGroups(true);
    EXPECT_EQ(UiInput::Raycast({120, 20}), &child);
    group.SetAlpha(0.0f);
    group.SetBlocksRaycasts(true);
    EXPECT_EQ(UiInput::Raycast({150, 100}), &front) << "an invisible group still catches pointers";
}

TEST_F(UiInputTest, HigherSortingOrdersAreOnTopAndCanvasesScaleScreenPositions) {
    GameObject& overlay = MakeCanvas("Overlay");
    GameObject& cover = MakeRect(overlay, "Cover", {0, 0}, {720, 1280});
    EXPECT_EQ(UiInput::Raycast({50, 50}), &cover) << "equal orders: the canvas enabled later";
    overlay.GetComponent<Canvas>()->SetSortingOrder(-1);
    EXPECT_EQ(UiInput::Raycast({50, 50}), &back);
    EXPECT_EQ(UiInput::Raycast({500, 50}), &cover) << "a lower canvas still gets what the upper misses";
    overlay.GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(UiInput::Raycast({500, 50}), nullptr);

    // A double-size screen: canvas units are two pixels each.
    Platform::Screen::SetSize(1440, 2560);
    // Halved into canvas units these are (75, 50) on Back, (250, 50) on Front and (350, 50) past
    // both.
    EXPECT_EQ(UiInput::Raycast({150, 100}), &back);
    EXPECT_EQ(UiInput::Raycast({500, 100}), &front);
    EXPECT_EQ(UiInput::Raycast({700, 100}), nullptr);
}

TEST_F(UiInputTest, APressIsFollowedByItsDragsAndReleaseWhereverThePointerGoes) {
    PointerRecorder& recorder = front.AddComponent<PointerRecorder>();
    Input::PointerDown({150, 50});
    world.Step();
    EXPECT_EQ(ui.PressedObject(Input::MousePointerId), &front);
    Input::PointerMove({400, 60}); // off the square and off every rectangle
    world.Step();
    Input::PointerMove({400, 60}); // no movement: no drag
    world.Step();
    // The release comes at a new position with no move before it, and it is logged as an up alone,
    // not as a drag and an up.
    Input::PointerUp({500, 70});
    world.Step();
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"down:150,50", "drag:400,60", "up:500,70"}));
    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events[0].delta, Vector2(0, 0));
    // A delta is measured from the pointer's last position, not from the press: the drag gives
    // (400 - 150, 60 - 50) and the up (500 - 400, 70 - 60).
    EXPECT_EQ(recorder.events[1].delta, Vector2(250, 10));
    EXPECT_EQ(recorder.events[1].pressPosition, Vector2(150, 50));
    EXPECT_EQ(recorder.events[2].delta, Vector2(100, 10));
    EXPECT_EQ(recorder.events[2].pointerId, Input::MousePointerId);
    EXPECT_FALSE(ui.IsDown(Input::MousePointerId));

    Input::PointerMove({150, 50});
    world.Step();
    EXPECT_EQ(recorder.log.size(), 3u) << "a pointer that is up drags nothing";
}

TEST_F(UiInputTest, HandlersAreFoundUpTheParentsEachKindOnItsOwn) {
    GameObject& child = MakeRect(front, "Child", {0, 0}, {50, 50});
    PointerRecorder& parentRecorder = front.AddComponent<PointerRecorder>();
    DownOnly& childDown = child.AddComponent<DownOnly>();
    Input::PointerDown({120, 20});
    Input::PointerMove({130, 20});
    Input::PointerUp({140, 20});
    // All three reports fall in one step and all lie on the child. The search for a handler starts
    // at the hit object and climbs for each kind of event, so DownOnly on the child stops the down
    // but not the drag or the up.
    world.Step();
    EXPECT_EQ(childDown.downs, 1) << "the child takes the press itself";
    EXPECT_EQ(parentRecorder.log, (std::vector<std::string>{"drag:130,20", "up:140,20"}))
        << "drags and the release go to the parent that handles them";

    childDown.SetEnabled(false);
    Input::PointerDown({120, 20});
    world.Step();
    EXPECT_EQ(childDown.downs, 1) << "a disabled handler hears nothing";
    EXPECT_EQ(parentRecorder.log.back(), "down:120,20");
    EXPECT_EQ(ui.PressedObject(Input::MousePointerId), &front);
    // Without this release the next PointerDown would count as a move of a pointer already down.
    Input::PointerUp({120, 20});
    world.Step();

    // Every enabled handler of the kind on the object hears it.
    PointerRecorder& second = front.AddComponent<PointerRecorder>();
    // x 200 is past the child's 100..150, so Front is hit directly.
    Input::PointerDown({200, 20});
    world.Step();
    EXPECT_EQ(second.log, std::vector<std::string>{"down:200,20"});
    EXPECT_EQ(parentRecorder.log.back(), "down:200,20");
}

TEST_F(UiInputTest, PointersAreTrackedSeparatelyAndAMissHitsNothing) {
    PointerRecorder& backRecorder = back.AddComponent<PointerRecorder>();
    PointerRecorder& frontRecorder = front.AddComponent<PointerRecorder>();
    Input::PointerDown({50, 50}, 0);
    Input::PointerDown({250, 50}, 1);
    Input::PointerDown({600, 600}, 2); // on nothing
    world.Step();
    Input::PointerMove({60, 50}, 0);
    Input::PointerMove({260, 50}, 1);
    // Pointer 2 pressed nothing, so its release reaches neither recorder, while pointer 1's drag
    // and release stay with Front.
    Input::PointerUp({610, 600}, 2);
    Input::PointerUp({260, 50}, 1);
    world.Step();
    EXPECT_EQ(backRecorder.log, (std::vector<std::string>{"down:50,50", "drag:60,50"}));
    EXPECT_EQ(frontRecorder.log, (std::vector<std::string>{"down:250,50", "drag:260,50", "up:260,50"}));
    EXPECT_TRUE(ui.IsDown(0));
    EXPECT_FALSE(ui.IsDown(1));
    EXPECT_EQ(backRecorder.events[1].pointerId, 0);
}

TEST_F(UiInputTest, APressedObjectThatDiesTakesItsEventsWithIt) {
    PointerRecorder& recorder = front.AddComponent<PointerRecorder>();
    Input::PointerDown({150, 50});
    world.Step();
    // recorder refers to a destroyed component from here on, so the checks use only ui's own
    // state.
    Platform::DestroyImmediate(front);
    Input::PointerMove({160, 50});
    Input::PointerUp({170, 50});
    world.Step(); // nothing to send to, and no crash
    EXPECT_FALSE(ui.IsDown(Input::MousePointerId));
    static_cast<void>(recorder);
}

} // namespace
