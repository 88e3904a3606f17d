// The shipped screens on screens of every shape: the canvas scales so that nothing is cut off, and
// every text can be read against what it is drawn on.
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/ShippedGame.h"
#include "platform/assets/SceneFileLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace Quorvane;

// The main scene as shipped, with the debug screen opened once so that its buttons exist.
class ShippedCanvas : public Testing::ShippedGame {
protected:
    void SetUp() override {
        ShippedGame::SetUp();
        Platform::Keyboard::SetPresent(true);
        Press(Platform::Keyboard::Key::F1);
        Step();
        canvas = Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        ASSERT_TRUE(Find("Canvas/Debug/Menu")->ActiveSelf());
    }
    static std::string PathOf(const Platform::GameObject& object) {
        std::string path = object.Name();
        for (const Platform::Transform* up = object.GetTransform().Parent(); up != nullptr;
             up = up->Parent()) {
            path = up->GetGameObject().Name() + "/" + path;
        }
        return path;
    }

    Platform::GameObject* canvas = nullptr;
};

struct ScreenShape {
    const char* name;
    int width, height;
};

class CanvasFit : public ShippedCanvas, public ::testing::WithParamInterface<ScreenShape> {};

TEST_P(CanvasFit, EveryButtonOfEveryScreenIsInsideTheWindow) {
    const ScreenShape& shape = GetParam();
    Platform::Screen::SetSize(shape.width, shape.height);
    const auto& scaler = *canvas->GetComponent<Platform::Canvas>();
    std::vector<Platform::Button*> buttons;
    canvas->GetComponentsInChildren(buttons, true);
    ASSERT_GE(buttons.size(), 20u) << "the player's screens and the debug screen";
    for (const Platform::Button* button : buttons) {
        const Platform::Rect area =
            button->GetGameObject().GetComponent<Platform::RectTransform>()->WorldRect();
        const Platform::Vector2 low = scaler.CanvasToScreen(area.min);
        const Platform::Vector2 high = scaler.CanvasToScreen(area.Max());
        const std::string path = PathOf(button->GetGameObject());
        EXPECT_GE(low.x, -0.5f) << path;
        EXPECT_GE(low.y, -0.5f) << path;
        EXPECT_LE(high.x, static_cast<float>(shape.width) + 0.5f) << path;
        EXPECT_LE(high.y, static_cast<float>(shape.height) + 0.5f) << path;
        EXPECT_GT(area.size.x * scaler.ScaleFactor(), 20.0f) << path << " is too small to hit";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CanvasFit,
                         ::testing::Values(ScreenShape{"Portrait", 720, 1280},
                                           ScreenShape{"TallPhone", 1080, 2400},
                                           ScreenShape{"Landscape", 1280, 720},
                                           ScreenShape{"WideLandscape", 1920, 1080},
                                           ScreenShape{"Square", 900, 900}, ScreenShape{"Small", 360, 480}),
                         [](const auto& param) { return std::string(param.param.name); });

// Relative luminance of an sRGB colour.
float Luminance(const Platform::Vector3& c) {
    const auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.x) + 0.7152f * linear(c.y) + 0.0722f * linear(c.z);
}
float Contrast(const Platform::Vector3& a, const Platform::Vector3& b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Platform::Vector3 Over(const Platform::Vector4& top, const Platform::Vector3& below) {
    return Platform::Vector3(top) * top.w + below * (1.0f - top.w);
}

// Every text against what it is drawn on: its outline, or else its parents' graphics up to the first
// opaque one. Where those let the world show through, the text must read over a black and a white
// world alike, so a text straight over the world needs an outline.
TEST_F(ShippedCanvas, EveryTextHasAContrastOfAtLeast4Point5ToOneAgainstWhatItIsDrawnOn) {
    std::vector<Platform::Text*> texts;
    canvas->GetComponentsInChildren(texts, true);
    int judged = 0;
    for (const Platform::Text* text : texts) {
        std::vector<Platform::Vector4> layers; // nearest first
        // An outline is what the glyphs are read against.
        if (text->HasOutline() && text->OutlineColor().w >= 0.99f && text->OutlineWidth() >= 1.5f) {
            layers.push_back(text->OutlineColor());
        }
        for (const Platform::Transform* up = text->GetGameObject().GetTransform().Parent();
             up != nullptr && (layers.empty() || layers.back().w < 0.99f); up = up->Parent()) {
            const auto* graphic = up->GetGameObject().GetComponent<Platform::Graphic>();
            if (graphic == nullptr || dynamic_cast<const Platform::Text*>(graphic) != nullptr ||
                graphic->Color().w <= 0.0f) {
                continue;
            }
            layers.push_back(graphic->Color());
            if (graphic->Color().w >= 0.99f) {
                break;
            }
        }
        ++judged;
        for (const Platform::Vector3 world : {Platform::Vector3(0.0f), Platform::Vector3(1.0f)}) {
            Platform::Vector3 below = world;
            for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
                below = Over(*layer, below);
            }
            const float ratio = Contrast(Over(text->Color(), below), below);
            EXPECT_GE(ratio, 4.5f) << PathOf(text->GetGameObject()) << " \"" << text->GetText() << "\"";
        }
    }
    EXPECT_GE(judged, 60) << "the HUD's, the screens' and the debug screen's texts";
}

} // namespace
