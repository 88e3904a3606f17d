/*
 * Checks how a canvas maps its reference layout onto screens of different shapes, which canvases
 * count as active, and how nested canvas groups combine. The scale cases run through one
 * parameterised test, and the remaining tests use the plain UI fixture. Screen size is set through
 * static calls on Screen, so a canvas reads it from there and not from its own fields.
 */
#include "UiTestScene.h"

#include <cmath>

namespace {

using namespace UiTesting;
using Platform::Canvas;
using Platform::CanvasGroup;
using Platform::Screen;

// The match value leans the scale towards width (0) or height (1), and scale is the factor
// expected after the layout has been made to fit.
struct ScaleCase {
    const char* name;
    int screenWidth, screenHeight;
    float match;
    float scale;
};

class CanvasScale : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

// Canvas size times scale must give back the screen size. For 1080 x 2400 at 1.5 that is 720 x
// 1600 units, and screen x 100 becomes about 66.7.
TEST_P(CanvasScale, TheReferenceLayoutScalesToTheScreen) {
    const ScaleCase& c = GetParam();
    Screen::SetSize(c.screenWidth, c.screenHeight);
    Canvas& canvas = *MakeCanvas().GetComponent<Canvas>();
    canvas.SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f);
    const Rect rect = canvas.CanvasRect();
    EXPECT_EQ(rect.min, Vector2(0, 0));
    EXPECT_NEAR(rect.size.x * c.scale, static_cast<float>(c.screenWidth), 1e-2f);
    EXPECT_NEAR(rect.size.y * c.scale, static_cast<float>(c.screenHeight), 1e-2f);
    EXPECT_NEAR(canvas.ScreenToCanvas({100, 200}).x, 100 / c.scale, 1e-3f);
    EXPECT_NEAR(canvas.CanvasToScreen(canvas.ScreenToCanvas({100, 200})).y, 200, 1e-3f);
    // The whole reference layout is inside the canvas, whatever the screen's shape.
    EXPECT_GE(rect.size.x, canvas.ReferenceResolution().x - 1e-2f);
    EXPECT_GE(rect.size.y, canvas.ReferenceResolution().y - 1e-2f);
}

// The case name becomes part of the test name, so it must be unique and hold no spaces or
// punctuation. Square shows the fit rule: width asks 1000/720, about 1.39, but the height allows
// only 1000/1280, about 0.78.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScale,
    ::testing::Values(ScaleCase{"Reference", 720, 1280, 0, 1}, ScaleCase{"Double", 1440, 2560, 0.5f, 2},
                      ScaleCase{"TallPhoneMatchWidth", 1080, 2400, 0, 1.5f},
                      // Height asks 1.875, at which the 720 units of width would not fit.
                      ScaleCase{"TallPhoneMatchHeight", 1080, 2400, 1, 1.5f},
                      ScaleCase{"WideTabletMatchHeight", 1536, 2048, 1, 1.6f},
                      // Landscape: width asks 16/9 (the layout's bottom half cut off), height 9/16.
                      ScaleCase{"LandscapeWidth", 1280, 720, 0, 720.0f / 1280.0f},
                      ScaleCase{"LandscapeHeight", 1280, 720, 1, 720.0f / 1280.0f},
                      ScaleCase{"LandscapeBlend", 1280, 720, 0.5f, 720.0f / 1280.0f},
                      ScaleCase{"Square", 1000, 1000, 0, 1000.0f / 1280.0f}),
    [](const auto& p) { return std::string(p.param.name); });

// A refused size leaves the earlier one in force, and the error quotes the numbers that were
// passed.
TEST_F(UiTest, AScreenSizeThatIsNotPositiveIsRefusedWithAnError) {
    Screen::SetSize(1080, 1920);
    Testing::LogCapture log;
    Screen::SetSize(0, 1920);
    Screen::SetSize(1080, -5);
    EXPECT_EQ(Screen::Size(), Vector2(1080, 1920));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("0 x 1920"));
}

TEST_F(UiTest, OnlyEnabledCanvasesAreListedInTheOrderTheyWereEnabled) {
    Canvas& a = *MakeCanvas("A").GetComponent<Canvas>();
    Canvas& b = *MakeCanvas("B").GetComponent<Canvas>();
    ASSERT_EQ(Canvas::ActiveCanvases().size(), 2u);
    a.SetEnabled(false);
    ASSERT_EQ(Canvas::ActiveCanvases().size(), 1u);
    EXPECT_EQ(Canvas::ActiveCanvases()[0], &b);
    // Enabling again appends to the list, so A now comes after B although it was created first.
    a.SetEnabled(true);
    EXPECT_EQ(Canvas::ActiveCanvases()[1], &a);
    Platform::DestroyImmediate(b.GetGameObject());
    ASSERT_EQ(Canvas::ActiveCanvases().size(), 1u);
    EXPECT_EQ(Canvas::ActiveCanvases()[0], &a);
}

TEST_F(UiTest, CanvasGroupsMultiplyAlphaAndTheirFlagsDownTheTree) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeRect(canvas, "Panel", {0, 0}, {100, 100});
    GameObject& inner = MakeRect(panel, "Inner", {0, 0}, {50, 50});
    GameObject& leaf = MakeRect(inner, "Leaf", {0, 0}, {10, 10});
    CanvasGroup& outer = panel.AddComponent<CanvasGroup>();
    CanvasGroup& middle = inner.AddComponent<CanvasGroup>();
    outer.SetAlpha(0.5f);
    middle.SetAlpha(0.4f);
    // 0.5 x 0.4: the leaf has no group of its own and takes those of its ancestors. The canvas,
    // above both groups, is unaffected.
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(leaf), 0.2f);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(canvas), 1.0f);

    outer.SetInteractable(false);
    outer.SetBlocksRaycasts(false);
    // The inner group still allows both, so one refusing group higher up is enough.
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(leaf));
    EXPECT_FALSE(CanvasGroup::AllowsRaycasts(leaf));

    middle.SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(leaf), 0.4f) << "the chain starts afresh";
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(leaf));
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(leaf));

    // Disabling the group also drops its wish to ignore its parents, so the outer group's 0.5 and
    // its refusals reach the leaf again.
    middle.SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(leaf), 0.5f) << "a disabled group has no effect";
    EXPECT_FALSE(CanvasGroup::AllowsRaycasts(leaf));

    // Alpha is clamped to 0..1 when it is set.
    outer.SetAlpha(3.0f);
    EXPECT_EQ(outer.Alpha(), 1.0f);
    outer.SetAlpha(-1.0f);
    EXPECT_EQ(outer.Alpha(), 0.0f);
}

} // namespace
