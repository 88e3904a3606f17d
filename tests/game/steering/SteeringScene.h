/*
 * Builds the world the steering tests run in: the truck test world with the UI input module added
 * and the two shipped joysticks loaded on top. `SetUp` registers the UI component types, then a
 * test calls `LoadWithCanvas`, and only after that do `Child` and the joystick accessors have a
 * canvas to look in. The lane helpers also need a truck on the road.
 */
#pragma once

#include "game/truck/TruckScene.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/json/Json.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "truck/Joystick.h"
#include "truck/Joystick2.h"

#include <fstream>
#include <sstream>

namespace SteeringTesting {

using namespace TruckTesting;
using Platform::CanvasGroup;
using Platform::Input;
using Platform::RectTransform;
using Platform::Vector2;
using Quorvane::Joystick;
using Quorvane::Joystick2;

// The truck test world plus the UI: pointer events go through the UI's input module to the
// joysticks of the main scene's shipped canvas, copied from assets/scenes/Main.json and injected
// with the test's truck service.
class JoystickTest : public TruckTest {
protected:
    Platform::UiInput ui;
    // Null until `LoadWithCanvas` has instantiated the template; the fixture does not own the
    // object.
    Platform::GameObject* canvas = nullptr;

    void SetUp() override {
        TruckTest::SetUp();
        Input::Reset();
        Platform::Screen::Reset();
        world.GetEngine().AddModule(ui);
        registry.Register<RectTransform>("RectTransform");
        registry.Register<Platform::Canvas>("Canvas");
        registry.Register<CanvasGroup>("CanvasGroup");
        registry.Register<Platform::Graphic>("Graphic");
        registry.Register<Platform::Image>("Image");
    }
    void TearDown() override {
        // `ui` belongs to this class and is destroyed before the base's `world`, so it is taken
        // out of the engine here.
        world.GetEngine().RemoveModule(ui);
        Input::Reset();
    }

    // Loads the truck world, then the shipped canvas's joysticks into it.
    ::testing::AssertionResult LoadWithCanvas() {
        if (auto loaded = Load(); !loaded) {
            return loaded;
        }
        std::ifstream file(std::string(QUORVANE_ASSETS_DIR) + "/scenes/Main.json");
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        const std::optional<Platform::Json> scene = Platform::JsonParse(text.str(), error);
        if (!scene) {
            return ::testing::AssertionFailure() << "Main.json: " << error;
        }
        const Platform::Json* found = nullptr;
        for (const Platform::Json& object : (*scene)["objects"]) {
            if (object.value("name", "") == "Canvas") {
                // There is no early exit, so the last object of that name wins. `found` points
                // into `scene`, which has to outlive it.
                found = &object;
            }
        }
        if (found == nullptr) {
            return ::testing::AssertionFailure() << "Main.json has no Canvas object";
        }
        // Only the joysticks: the screens and the HUD above them refer to the rest of the main scene.
        Platform::Json joysticks = *found;
        Platform::Json kept = Platform::Json::array();
        for (const Platform::Json& child : joysticks["children"]) {
            const std::string name = child.value("name", "");
            if (name == "Joystick" || name == "Joystick2") {
                kept.push_back(child);
            }
        }
        // Replaced only after the loop, which was still walking the old array.
        joysticks["children"] = kept;
        Platform::Json wrapper;
        wrapper["objects"] = Platform::Json::array({joysticks});
        // Wrapped in an `objects` array like the scene it came from and written to the test's
        // folder, so that it can go through the template loader.
        folder.Write("templates/Canvas.json", Platform::JsonDump(wrapper, true));
        const Platform::GameObject* original = assets->LoadTemplate("templates/Canvas.json", error);
        if (original == nullptr) {
            return ::testing::AssertionFailure() << error;
        }
        {
            // Keeps the components from waking until the container has injected them; `Wake`
            // follows once this guard is gone.
            Platform::Engine::WakingSuspended suspended;
            canvas = &Platform::Instantiate(*original);
            container.InjectGameObject(*canvas);
        }
        world.GetEngine().Wake(*canvas);
        return ::testing::AssertionSuccess();
    }

    Platform::GameObject& Child(const std::string& path) const {
        Platform::Transform* child = canvas->GetTransform().Find(path);
        // An `ASSERT_` macro cannot be used in a function that returns a value, so callers must
        // pass the path of an existing child.
        EXPECT_NE(child, nullptr) << path;
        return child->GetGameObject();
    }
    Joystick& Absolute() const { return *Child("Joystick").GetComponent<Joystick>(); }
    Joystick2& Relative() const { return *Child("Joystick2").GetComponent<Joystick2>(); }
    // Makes the absolute joystick the one on screen.
    void UseAbsolute() const {
        // Off before on, so that this switch never has both active together.
        Child("Joystick2").SetActive(false);
        Child("Joystick").SetActive(true);
    }

    // The lane steered for, while `RealRoadLane` is where the truck is. The target stays within
    // -1..1, but the real lane can lie outside, such as 1.5 off the road.
    float RoadLane() { return Trucks().Controller()->RoadLane(); }
    float RealRoadLane() { return Trucks().Truck()->RealRoadLane(); }
};

} // namespace SteeringTesting
