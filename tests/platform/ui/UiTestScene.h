/*
 * Fixture and helpers that drive the UI with a simulated pointer and show which objects hear it.
 * UiTest registers the input module with a test engine; tests build a tree with MakeCanvas and
 * MakeRect and can put a recorder on the objects of interest. Click writes pointer state into
 * Input and then steps the world, and it is the step that gives the module its chance to act on
 * that state. Input and Screen are static state that outlives a test, so the fixture resets both
 * before and after.
 */
#pragma once

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace UiTesting {

using Platform::GameObject;
using Platform::Input;
using Platform::PointerEventData;
using Platform::Rect;
using Platform::RectTransform;
using Platform::Vector2;

// Writes down every pointer event it gets, as "down:x,y" and so on.
class PointerRecorder : public Platform::Behaviour,
                        public Platform::IPointerDownHandler,
                        public Platform::IDragHandler,
                        public Platform::IPointerUpHandler {
public:
    std::vector<std::string> log;
    // Runs parallel to log: entry i is the event behind line i, with its position untruncated.
    std::vector<PointerEventData> events;

    void OnPointerDown(const PointerEventData& e) override { Record("down", e); }
    void OnDrag(const PointerEventData& e) override { Record("drag", e); }
    void OnPointerUp(const PointerEventData& e) override { Record("up", e); }

private:
    void Record(const char* what, const PointerEventData& e) {
        // Casting to int drops the fraction, so a press at (12.7, 30.2) is logged as "down:12,30".
        log.push_back(std::string(what) + ":" + std::to_string(static_cast<int>(e.position.x)) + "," +
                      std::to_string(static_cast<int>(e.position.y)));
        events.push_back(e);
    }
};

// Hears only the press.
class DownOnly : public Platform::Behaviour, public Platform::IPointerDownHandler {
public:
    int downs = 0;
    void OnPointerDown(const PointerEventData&) override { ++downs; }
};

// An engine with the UI's input module, a clean input layer and the default 720 x 1280 screen.
class UiTest : public ::testing::Test {
protected:
    Testing::TestWorld world;
    // Declared after world, so it is destroyed first; TearDown has taken it out of the engine by
    // then.
    Platform::UiInput ui;

    void SetUp() override {
        Input::Reset();
        Platform::Screen::Reset();
        world.GetEngine().AddModule(ui);
    }
    void TearDown() override {
        world.GetEngine().RemoveModule(ui);
        Input::Reset();
        Platform::Screen::Reset();
    }

    // A press and a release at these screen positions, a frame each.
    void Click(const Vector2& press, const Vector2& release) {
        Input::PointerDown(press);
        world.Step();
        // The press has had a frame of its own by now. The move goes first so that the pointer is
        // already at the release point when it lifts.
        Input::PointerMove(release);
        Input::PointerUp(release);
        world.Step();
    }
    void Click(const Vector2& at) { Click(at, at); }

    static GameObject& MakeCanvas(const std::string& name = "Canvas") {
        GameObject& object = GameObject::Create(name);
        object.AddComponent<RectTransform>();
        object.AddComponent<Platform::Canvas>();
        return object;
    }

    // A child with a rectangle hung at the parent's bottom-left corner, pivot bottom-left.
    static GameObject& MakeRect(GameObject& parent, const std::string& name, const Vector2& position,
                                const Vector2& size, bool graphic = true) {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        RectTransform& rect = object.AddComponent<RectTransform>();
        // Both anchors sit on one point, so the size delta is the rectangle's size: position (10,
        // 20) with size (100, 50) covers x 10 to 110 and y 20 to 70 from the parent's corner.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        if (graphic) {
            object.AddComponent<Platform::Graphic>();
        }
        return object;
    }
};

} // namespace UiTesting
