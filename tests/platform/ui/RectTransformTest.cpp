/*
 * Checks how a RectTransform turns anchors, pivot, anchored position and size delta into a
 * rectangle. The table-driven cases call RectIn with a given parent, so they need no canvas; the
 * fixture tests build a canvas tree and read WorldRect, ParentRect and Size, where a rectangle is
 * placed inside the nearest one above it. The last test goes the other way, from a wanted size
 * back to the size delta.
 */
#include "UiTestScene.h"

namespace {

using namespace UiTesting;

// One row of the table: name becomes the test's suffix, the five vectors are the inputs, and
// expected is in the same space as the parent, with y upwards.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
};

class RectInParent : public ::testing::TestWithParam<RectCase> {};

// The parent: 200 x 100 with its corner at (10, 20).
TEST_P(RectInParent, AnchorsPivotPositionAndSizeDeltaPlaceTheRectangle) {
    const RectCase& c = GetParam();
    Testing::TestWorld world;
    RectTransform& rect = GameObject::Create("Rect").AddComponent<RectTransform>();
    rect.SetAnchorMin(c.anchorMin);
    rect.SetAnchorMax(c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetAnchoredPosition(c.anchoredPosition);
    rect.SetSizeDelta(c.sizeDelta);
    // The size is the span between the anchors plus the size delta, and the anchored position
    // moves the result. For StretchInset the span is 200 x 100, the delta (-20, -10) leaves 180 x
    // 90, and the centre pivot splits the inset evenly, so the corner goes from (10, 20) to (20,
    // 25).
    const Rect got = rect.RectIn(Rect{{10, 20}, {200, 100}});
    EXPECT_FLOAT_EQ(got.min.x, c.expected.min.x);
    EXPECT_FLOAT_EQ(got.min.y, c.expected.min.y);
    EXPECT_FLOAT_EQ(got.size.x, c.expected.size.x);
    EXPECT_FLOAT_EQ(got.size.y, c.expected.size.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectInParent,
    ::testing::Values(
        // Anchors meet in the centre (110, 70): the size delta is the size, the pivot sits there.
        RectCase{"CentredDefault",
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0, 0},
                 {40, 20},
                 {{90, 60}, {40, 20}}},
        RectCase{"CentredMoved",
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {5, -10},
                 {40, 20},
                 {{95, 50}, {40, 20}}},
        // Bottom-left anchor, bottom-left pivot: the anchored position is the corner's offset.
        RectCase{"CornerPivot", {0, 0}, {0, 0}, {0, 0}, {30, 5}, {40, 20}, {{40, 25}, {40, 20}}},
        // Top-right anchor with the pivot top-right: hangs inside the corner.
        RectCase{"TopRight", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 20}, {{170, 100}, {40, 20}}},
        // Stretched: the anchors span the parent, a negative delta insets it.
        RectCase{"StretchFull", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{10, 20}, {200, 100}}},
        RectCase{"StretchInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {{20, 25}, {180, 90}}},
        // Stretched across the bottom half; the pivot only matters for where the delta goes.
        RectCase{"StretchBottomHalf", {0, 0}, {1, 0.5f}, {0, 0}, {0, 0}, {10, 0}, {{10, 20}, {210, 50}}},
        RectCase{"StretchPivotRight", {0, 0}, {1, 0.5f}, {1, 0}, {0, 0}, {10, 0}, {{0, 20}, {210, 50}}}),
    [](const auto& p) { return std::string(p.param.name); });

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, WorldRectsNestDownFromTheCanvasAndPassThroughPlainObjects) {
    GameObject& canvas = MakeCanvas();
    EXPECT_EQ(canvas.GetComponent<RectTransform>()->WorldRect(), (Rect{{0, 0}, {720, 1280}}))
        << "the canvas's own rectangle is the canvas";
    GameObject& panel = MakeRect(canvas, "Panel", {100, 200}, {300, 400});
    GameObject& plain = GameObject::Create("Plain"); // no rectangle of its own
    plain.GetTransform().SetParent(&panel.GetTransform(), false);
    // Plain has no RectTransform, so Button's parent rectangle is Panel's, and its corner is (100
    // + 10, 200 + 20).
    GameObject& button = MakeRect(plain, "Button", {10, 20}, {50, 60});

    EXPECT_EQ(panel.GetComponent<RectTransform>()->WorldRect(), (Rect{{100, 200}, {300, 400}}));
    EXPECT_EQ(button.GetComponent<RectTransform>()->ParentRect(), (Rect{{100, 200}, {300, 400}}));
    EXPECT_EQ(button.GetComponent<RectTransform>()->WorldRect(), (Rect{{110, 220}, {50, 60}}));
    EXPECT_EQ(button.GetComponent<RectTransform>()->Size(), Vector2(50, 60));

    RectTransform& loose = GameObject::Create("Loose").AddComponent<RectTransform>();
    EXPECT_EQ(loose.ParentRect(), Rect{}) << "outside any canvas the parent rectangle is empty";
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsKeepsAnchorsAndWorksOnStretchedRects) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeRect(canvas, "Panel", {0, 0}, {300, 100});
    RectTransform& fixed = *MakeRect(panel, "Fixed", {20, 0}, {40, 40}).GetComponent<RectTransform>();
    // The delta equals the size here, since the anchors meet in one point. The left edge stays at
    // 20 while the right one moves from 60 to 140.
    fixed.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 120);
    EXPECT_EQ(fixed.SizeDelta(), Vector2(120, 40));
    EXPECT_EQ(fixed.WorldRect(), (Rect{{20, 0}, {120, 40}}));

    RectTransform& stretched = *MakeRect(panel, "Stretched", {0, 0}, {0, 0}).GetComponent<RectTransform>();
    stretched.SetAnchorMax({0.5f, 1});
    // The anchors now span half of the panel's 300 and all of its 100, so a width of 100 needs a
    // delta of 100 - 150 = -50 and a height of 30 needs 30 - 100 = -70.
    stretched.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    stretched.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 30);
    EXPECT_EQ(stretched.SizeDelta(), Vector2(-50, -70)) << "150 and 100 between the anchors";
    EXPECT_EQ(stretched.Size(), Vector2(100, 30));
    EXPECT_EQ(stretched.AnchorMax(), Vector2(0.5f, 1));
}

} // namespace
