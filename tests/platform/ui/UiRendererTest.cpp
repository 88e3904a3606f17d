/*
 * Checks the UI renderer by the ImGui draw data it builds, not by pixels. A test sets up a small
 * canvas tree, builds a frame and measures the resulting vertices, triangles and clip rectangles
 * with the helpers below. Canvas positions have y upwards from the bottom, while draw data has y
 * downwards, so a canvas height y shows up at 1280 - y on the 720 x 1280 screen. The last tests
 * cover font loading and a steady run of frames that must not allocate.
 */
#include "platform/ui/UiRenderer.h"

#include "AllocationCounter.h"
#include "UiTestScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <imgui.h>
#include <span>

namespace {

using namespace UiTesting;
using Platform::CanvasGroup;
using Platform::Graphic;
using Platform::Image;
using Platform::Text;
using Platform::TextAnchor;
using Platform::UiRenderer;
using Platform::Vector4;

// Screen-space bounds, ImGui's way: y grows downwards.
struct Box {
    // The bounds start inside out, so the first Add sets all four and a box without points stays
    // recognisable: minX is still above maxX, which is what Empty tests.
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    void Add(const ImVec2& p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    bool Empty() const { return minX > maxX; }
    float CenterX() const { return (minX + maxX) * 0.5f; }
    float CenterY() const { return (minY + maxY) * 0.5f; }
};

unsigned Alpha(ImU32 color) {
    return (color >> IM_COL32_A_SHIFT) & 0xFFu;
}

// Copies the vertices of all draw lists in drawing order, so the result stays usable after another
// frame is built.
std::vector<ImDrawVert> Vertices(const ImDrawData& data) {
    std::vector<ImDrawVert> out;
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& list = *data.CmdLists[i];
        out.insert(out.end(), list.VtxBuffer.begin(), list.VtxBuffer.end());
    }
    return out;
}

// The bounds of the opaque vertices (the anti-aliasing fringe fades to alpha 0 outside).
Box OpaqueBounds(const ImDrawData& data) {
    Box box;
    for (const ImDrawVert& v : Vertices(data)) {
        if (Alpha(v.col) > 0) {
            box.Add(v.pos);
        }
    }
    return box;
}

// The area of the triangles whose corners are all opaque: the filled shapes without their fringe.
float OpaqueArea(const ImDrawData& data) {
    // The corners of a triangle go through the index buffer, and each command has its own offsets
    // into both buffers. abs makes the winding irrelevant, and a 200 x 100 rectangle gives two
    // triangles of 10000, so 20000. Overlapping triangles count twice, and clip rectangles are not
    // applied.
    float area = 0.0f;
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& list = *data.CmdLists[i];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            for (unsigned e = 0; e + 2 < cmd.ElemCount; e += 3) {
                const ImDrawVert& a = list.VtxBuffer[static_cast<int>(
                    cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + e)])];
                const ImDrawVert& b = list.VtxBuffer[static_cast<int>(
                    cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + e + 1)])];
                const ImDrawVert& c = list.VtxBuffer[static_cast<int>(
                    cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + e + 2)])];
                if (Alpha(a.col) == 0 || Alpha(b.col) == 0 || Alpha(c.col) == 0) {
                    continue;
                }
                area += std::abs((b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) -
                                 (c.pos.x - a.pos.x) * (b.pos.y - a.pos.y)) *
                        0.5f;
            }
        }
    }
    return area;
}

std::vector<ImDrawCmd> Commands(const ImDrawData& data) {
    std::vector<ImDrawCmd> out;
    for (int i = 0; i < data.CmdListsCount; ++i) {
        for (const ImDrawCmd& cmd : data.CmdLists[i]->CmdBuffer) {
            // ImGui can leave commands without elements in a list; they draw nothing and would
            // spoil the counts.
            if (cmd.ElemCount > 0) {
                out.push_back(cmd);
            }
        }
    }
    return out;
}

class UiRendererTest : public UiTest {
protected:
    UiRenderer renderer;
    GameObject& canvas = MakeCanvas();

    // ASSERT_NE would need a function that returns void, hence EXPECT_NE. The reference is to the
    // renderer's own frame data, so take what is needed from it before the next call.
    ImDrawData& Frame() {
        ImDrawData* data = renderer.BuildFrame();
        EXPECT_NE(data, nullptr);
        return *data;
    }
    // A graphic of the given kind at canvas (x, y) with size (w, h), pivot bottom left.
    template <class T = Graphic>
    T& Make(GameObject& parent, const char* name, const Vector2& position, const Vector2& size) {
        // The last argument keeps MakeRect from adding a graphic of its own, so the T added here
        // is the only one on the object.
        GameObject& object = MakeRect(parent, name, position, size, false);
        return object.AddComponent<T>();
    }
};

TEST_F(UiRendererTest, APlainGraphicFillsItsRectangleOnTheScaledScreen) {
    Graphic& graphic = Make(canvas, "Panel", {100, 100}, {200, 50});
    graphic.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    struct Case {
        int width, height;
        Box expected;
    };
    // The canvas keeps its 720 x 1280 units and is scaled to the screen: x 100..300 becomes
    // 200..600 at double size and 50..150 at half size. The y bounds are scaled and flipped, so
    // 100..150 from the bottom is 1130..1180 from the top at the first size.
    const Case cases[] = {
        {720, 1280, {100, 1280 - 150, 300, 1280 - 100}},
        {1440, 2560, {200, 2560 - 300, 600, 2560 - 200}},
        {360, 640, {50, 640 - 75, 150, 640 - 50}},
    };
    for (const Case& c : cases) {
        Platform::Screen::SetSize(c.width, c.height);
        ImDrawData& data = Frame();
        EXPECT_EQ(data.DisplaySize.x, static_cast<float>(c.width));
        const std::vector<ImDrawVert> vertices = Vertices(data);
        // Four corners and no more: a plain rectangle has no anti-aliasing fringe, which would add
        // vertices.
        ASSERT_EQ(vertices.size(), 4u) << c.width;
        const Box box = OpaqueBounds(data);
        EXPECT_FLOAT_EQ(box.minX, c.expected.minX);
        EXPECT_FLOAT_EQ(box.maxX, c.expected.maxX);
        EXPECT_FLOAT_EQ(box.minY, c.expected.minY);
        EXPECT_FLOAT_EQ(box.maxY, c.expected.maxY);
        EXPECT_EQ(vertices[0].col, IM_COL32(255, 0, 0, 255));
        // One command, clipped to the whole screen.
        const std::vector<ImDrawCmd> commands = Commands(data);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].ClipRect.x, 0.0f);
        EXPECT_EQ(commands[0].ClipRect.z, static_cast<float>(c.width));
        EXPECT_EQ(commands[0].ClipRect.w, static_cast<float>(c.height));
    }
}

TEST_F(UiRendererTest, OnlyActiveEnabledGraphicsAreDrawnInTreeAndSortingOrder) {
    Graphic& back = Make(canvas, "Back", {0, 0}, {100, 100});
    back.SetColor({1, 0, 0, 1});
    Graphic& child = Make(back.GetGameObject(), "Child", {10, 10}, {10, 10});
    child.SetColor({0, 1, 0, 1});
    Graphic& front = Make(canvas, "Front", {50, 50}, {100, 100});
    front.SetColor({0, 0, 1, 1});
    GameObject& overlay = MakeCanvas("Overlay");
    overlay.GetComponent<Platform::Canvas>()->SetSortingOrder(-1);
    Graphic& under = Make(overlay, "Under", {0, 0}, {10, 10});
    under.SetColor({1, 1, 1, 1});

    auto colours = [&] {
        std::vector<ImU32> out;
        const std::vector<ImDrawVert> vertices = Vertices(Frame());
        // Each plain graphic has four vertices of one colour, so every fourth vertex gives one
        // entry for each graphic in drawing order.
        for (std::size_t i = 0; i < vertices.size(); i += 4) {
            out.push_back(vertices[i].col);
        }
        return out;
    };
    const ImU32 red = IM_COL32(255, 0, 0, 255), green = IM_COL32(0, 255, 0, 255),
                blue = IM_COL32(0, 0, 255, 255), white = IM_COL32_WHITE;
    EXPECT_EQ(colours(), (std::vector<ImU32>{white, red, green, blue})) << "the lower canvas first";
    child.SetEnabled(false);
    front.GetGameObject().SetActive(false);
    overlay.GetComponent<Platform::Canvas>()->SetSortingOrder(1);
    EXPECT_EQ(colours(), (std::vector<ImU32>{red, white}));
    back.GetGameObject().GetTransform().SetParent(nullptr, false);
    EXPECT_EQ(colours(), (std::vector<ImU32>{white})) << "outside a canvas nothing is drawn";
}

TEST_F(UiRendererTest, CanvasGroupOpacityMultipliesDownTheTree) {
    GameObject& panel = MakeRect(canvas, "Panel", {0, 0}, {720, 1280}, false);
    GameObject& inner = MakeRect(panel, "Inner", {0, 0}, {720, 1280}, false);
    Graphic& graphic = Make(inner, "Dot", {0, 0}, {10, 10});
    CanvasGroup& outerGroup = panel.AddComponent<CanvasGroup>();
    CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
    struct Case {
        float outer, innerAlpha, colour;
        bool ignoreParents, innerEnabled;
        unsigned alpha;
    };
    // The columns follow the struct: outer, innerAlpha, colour, ignoreParents, innerEnabled,
    // alpha. The expected alpha is the product times 255, as in 0.5 * 0.5 * 0.8 * 255 = 51. With
    // ignoreParents the outer 0.5 drops out and the inner one alone gives 128; a disabled inner
    // group drops its 0.2 and leaves the outer 0.5.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, false, true, 255},  {0.5f, 1.0f, 1.0f, false, true, 128},
        {0.5f, 0.5f, 0.8f, false, true, 51},   {0.5f, 0.5f, 1.0f, true, true, 128},
        {0.5f, 0.2f, 1.0f, false, false, 128}, {0.0f, 1.0f, 1.0f, false, true, 0},
    };
    for (const Case& c : cases) {
        outerGroup.SetAlpha(c.outer);
        innerGroup.SetAlpha(c.innerAlpha);
        innerGroup.SetIgnoreParentGroups(c.ignoreParents);
        innerGroup.SetEnabled(c.innerEnabled);
        graphic.SetColor({1, 1, 1, c.colour});
        const std::vector<ImDrawVert> vertices = Vertices(Frame());
        if (c.alpha == 0) {
            EXPECT_TRUE(vertices.empty()) << "a faded-out subtree draws nothing";
            continue;
        }
        ASSERT_EQ(vertices.size(), 4u);
        EXPECT_NEAR(Alpha(vertices[0].col), c.alpha, 1.0)
            << c.outer << " " << c.innerAlpha << " " << c.colour;
    }
}

TEST_F(UiRendererTest, FilledImagesCoverTheirShareOfTheRectangle) {
    // A 200 x 200 square at canvas 100..300: screen x 100..300, y 980..1180.
    Image& image = Make<Image>(canvas, "Bar", {100, 100}, {200, 200});
    image.SetType(Image::Type::Filled);
    using Method = Image::FillMethod;
    struct Case {
        const char* what;
        Method method;
        int origin;
        bool clockwise;
        float amount;
        Box canvasBox; // x0, y0, x1, y1 in canvas units
    };
    // An origin number depends on the method: 0 and 1 are left and right for horizontal, 1 is the
    // top for vertical, and 0, 1, 2, 3 are bottom, right, top and left for radial. A quarter from
    // the left covers 0.25 * 200 = 50 units, x 100..150; a radial quarter clockwise from the top
    // covers the upper right square.
    const Case cases[] = {
        {"horizontal from the left", Method::Horizontal, 0, true, 0.25f, {100, 100, 150, 300}},
        {"horizontal from the right", Method::Horizontal, 1, true, 0.25f, {250, 100, 300, 300}},
        {"vertical from the top", Method::Vertical, 1, true, 0.5f, {100, 200, 300, 300}},
        {"radial from the top, clockwise", Method::Radial360, 2, true, 0.25f, {200, 200, 300, 300}},
        {"radial from the bottom, clockwise", Method::Radial360, 0, true, 0.5f, {100, 100, 200, 300}},
        {"radial from the left, counter-clockwise", Method::Radial360, 3, false, 0.25f, {100, 100, 200, 200}},
        {"radial three quarters", Method::Radial360, 2, true, 0.75f, {100, 100, 300, 300}},
        {"radial a sliver past a corner", Method::Radial360, 1, true, 0.2f, {200, 100, 300, 200}},
    };
    for (const Case& c : cases) {
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillClockwise(c.clockwise);
        image.SetFillAmount(c.amount);
        ImDrawData& data = Frame();
        const Box box = OpaqueBounds(data);
        const bool radial = c.method == Method::Radial360;
        // The last case's wedge (0 to -72 degrees from the right) ends inside the bottom edge.
        const float maxX = c.canvasBox.maxX, minY = c.canvasBox.minY;
        EXPECT_NEAR(box.minX, c.canvasBox.minX, 1.0) << c.what;
        EXPECT_NEAR(box.maxX, maxX, 1.0) << c.what;
        EXPECT_NEAR(box.maxY, 1280.0f - minY, 1.0) << c.what;
        EXPECT_NEAR(box.minY, 1280.0f - c.canvasBox.maxY, 1.0) << c.what;
        // A radial amount is a share of the angle, which equals the share of the square's area at
        // quarter turns but not in general, so radial cases get a wide margin. For 0.2 the wedge
        // of 72 degrees has 5000 up to the corner and about 3375 beyond it, 8375 instead of 8000.
        EXPECT_NEAR(OpaqueArea(data), c.amount * 40000.0f, radial ? 600.0f : 0.5f) << c.what;
    }

    image.SetFillAmount(0.0f);
    EXPECT_TRUE(Vertices(Frame()).empty());
    image.SetFillAmount(-2.0f);
    EXPECT_EQ(image.FillAmount(), 0.0f);
    image.SetFillAmount(3.0f);
    EXPECT_EQ(image.FillAmount(), 1.0f);
    // The method is still radial from the last case; a full turn must cover the whole square,
    // corners included.
    EXPECT_NEAR(OpaqueArea(Frame()), 40000.0f, 0.5f);
    image.SetType(Image::Type::Simple);
    image.SetFillAmount(0.1f);
    EXPECT_NEAR(OpaqueArea(Frame()), 40000.0f, 0.5f) << "a simple image ignores its fill amount";
}

TEST_F(UiRendererTest, ShapesFillTheirRectangleAndBarsOfShapesAreClipped) {
    Image& image = Make<Image>(canvas, "Dot", {100, 100}, {200, 100});
    struct Case {
        const char* sprite;
        bool preserveAspect;
        float minArea, maxArea;
        Box box;
    };
    const float pi = 3.14159265f;
    // Without preserveAspect a circle is stretched to an ellipse with half axes 100 and 50, area
    // about 15708; with it the circle has radius 50 and is centred, x 150..250. Curves become
    // polygons a little smaller than the true shape, so the lower bound is 3 percent less.
    // Rounding four corners with radius 16 removes 4 * 256 * (1 - pi / 4), about 220, and another
    // 400 is allowed. A name without a picture fills the rectangle.
    const Case cases[] = {
        {"", false, 20000.0f, 20000.0f, {100, 980, 300, 1080}},
        {"Circle", false, pi * 100 * 50 * 0.97f, pi * 100 * 50, {100, 1080, 300, 1180}},
        {"Circle", true, pi * 50 * 50 * 0.97f, pi * 50 * 50, {150, 1080, 250, 1180}},
        {"RoundedRect", false, 20000.0f - 4 * 16 * 16 * (1 - pi / 4) - 400, 20000.0f, {100, 1080, 300, 1180}},
        {"NoSuchPicture", false, 20000.0f, 20000.0f, {100, 1080, 300, 1180}},
    };
    for (const Case& c : cases) {
        image.SetSprite(c.sprite);
        image.SetPreserveAspect(c.preserveAspect);
        ImDrawData& data = Frame();
        const float area = OpaqueArea(data);
        EXPECT_GE(area, c.minArea - 0.5f) << c.sprite;
        EXPECT_LE(area, c.maxArea + 0.5f) << c.sprite;
        const Box box = OpaqueBounds(data);
        EXPECT_NEAR(box.minX, c.box.minX, 1.0) << c.sprite;
        EXPECT_NEAR(box.maxX, c.box.maxX, 1.0) << c.sprite;
        EXPECT_NEAR(box.minY, 1080.0f, 1.0) << c.sprite;
        EXPECT_NEAR(box.maxY, 1180.0f, 1.0) << c.sprite;
    }

    // A ring is an outline: its middle stays empty.
    image.SetSprite("Ring");
    image.SetShapeSize(10.0f);
    image.SetPreserveAspect(true);
    // ImGui strokes thick lines with a textured fringe one pixel wide on each side.
    const float ringArea = OpaqueArea(Frame());
    // The exact area between radius 40 and 50 is about 2827. The bounds, about 2403 and 3563,
    // leave room for the polygon's shortfall and the fringe, while a filled disc would have about
    // 7854.
    EXPECT_GE(ringArea, 0.85f * pi * (50 * 50 - 40 * 40));
    EXPECT_LE(ringArea, 1.05f * pi * (51 * 51 - 39 * 39)) << "far below the disc's " << pi * 50 * 50;
    const Box ringBox = OpaqueBounds(Frame());
    EXPECT_NEAR(ringBox.minX, 150.0f, 1.5f);
    EXPECT_NEAR(ringBox.maxX, 250.0f, 1.5f);

    // Half a circle as a bar: the whole circle, clipped to the left half of the rectangle.
    image.SetSprite("Circle");
    image.SetPreserveAspect(false);
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(Image::FillMethod::Horizontal);
    image.SetFillAmount(0.5f);
    const std::vector<ImDrawCmd> commands = Commands(Frame());
    // OpaqueArea ignores clipping and would see the whole ellipse, so the clip rectangle is
    // checked instead: half of 200 from the left is x 100..200.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].ClipRect.x, 100.0f);
    EXPECT_EQ(commands[0].ClipRect.y, 1080.0f);
    EXPECT_EQ(commands[0].ClipRect.z, 200.0f);
    EXPECT_EQ(commands[0].ClipRect.w, 1180.0f);
}

class TextLayoutTest : public UiRendererTest {
protected:
    // Canvas 100..500 x 100..300: screen x 100..500, y 980..1180.
    Text& text = Make<Text>(canvas, "Label", {100, 100}, {400, 200});

    Box TextBox() { return OpaqueBounds(Frame()); }
};

TEST_F(TextLayoutTest, TheAnchorPlacesTheTextInItsRectangle) {
    text.SetText("Hi");
    text.SetFontSize(40.0f);
    // The expected steps depend on the text's real width, so it is measured with the renderer's
    // own font at the same size.
    const float width = renderer.Font()->CalcTextSizeA(40.0f, FLT_MAX, 0.0f, "Hi").x;
    Box boxes[9];
    for (int i = 0; i < 9; ++i) {
        // The cast relies on TextAnchor running row by row from the top left, 0, to the bottom
        // right, 8.
        text.SetAlignment(static_cast<TextAnchor>(i));
        boxes[i] = TextBox();
        ASSERT_FALSE(boxes[i].Empty()) << i;
    }
    // The top left one hugs the rectangle's top left corner (glyphs sit a little inside their cell).
    EXPECT_GE(boxes[0].minX, 100.0f);
    EXPECT_LE(boxes[0].minX, 106.0f);
    EXPECT_GE(boxes[0].minY, 980.0f);
    EXPECT_LE(boxes[0].minY, 996.0f);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Differences to the first box are compared, not positions, so the glyphs' inset in
            // their cells cancels out. A row steps by (200 - 40) / 2 = 80.
            const Box& box = boxes[row * 3 + column];
            // Columns step by half the free width, rows by half the free height (y down).
            EXPECT_NEAR(box.CenterX() - boxes[0].CenterX(), column * (400.0f - width) * 0.5f, 1.01f)
                << row << "," << column;
            EXPECT_NEAR(box.CenterY() - boxes[0].CenterY(), row * (200.0f - 40.0f) * 0.5f, 1.01f)
                << row << "," << column;
        }
    }
    EXPECT_LE(boxes[8].maxX, 500.0f);
    EXPECT_GE(boxes[8].maxX, 494.0f);
    EXPECT_LE(boxes[8].maxY, 1180.0f);
}

TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndScaleWithTheCanvas) {
    text.SetText("Hi\nHi");
    text.SetFontSize(40.0f);
    text.SetAlignment(TextAnchor::MiddleCenter);
    std::vector<ImDrawVert> vertices = Vertices(Frame());
    ASSERT_EQ(vertices.size(), 16u) << "four glyph quads";
    // Both lines hold the same two glyphs of four vertices, so vertex i + 8 is vertex i one line
    // lower: same x, y larger by the font size.
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(vertices[i + 8].pos.x, vertices[i].pos.x);
        EXPECT_FLOAT_EQ(vertices[i + 8].pos.y - vertices[i].pos.y, 40.0f);
    }
    const Box small = TextBox();
    EXPECT_NEAR(small.CenterY(), 1080.0f, 4.0f) << "the two lines are centred together";

    Platform::Screen::SetSize(1440, 2560);
    const Box large = TextBox();
    EXPECT_NEAR((large.maxY - large.minY) / (small.maxY - small.minY), 2.0f, 0.05f);
    EXPECT_NEAR(large.CenterX(), 600.0f, 4.0f);

    text.SetText("");
    EXPECT_TRUE(Vertices(Frame()).empty());
}

TEST(UiRendererFontTest, AMissingFontFallsBackToTheBuiltInOneWithOneWarning) {
    Testing::LogCapture log;
    UiRenderer renderer("/nonexistent/Missing.ttf");
    EXPECT_TRUE(renderer.UsingFallbackFont());
    ASSERT_EQ(log.Count(Platform::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("/nonexistent/Missing.ttf"));
    EXPECT_TRUE(log.Contains("fonts-dejavu-core"));
    ASSERT_NE(renderer.Font(), nullptr);

    // The default font has to be installed where this runs, or this renderer falls back too and
    // the test fails.
    UiRenderer real;
    EXPECT_FALSE(real.UsingFallbackFont());
    for (const ImWchar arrow : {ImWchar(0x2190), ImWchar(0x2192)}) {
        // FindGlyphNoFallback returns null for a glyph the font lacks, whereas FindGlyph would
        // hand back the substitute.
        EXPECT_NE(real.Font()->FindGlyphNoFallback(arrow), nullptr) << "the steering hint's arrow " << arrow;
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1u);
    EXPECT_EQ(real.DrawData(), nullptr) << "no frame built yet";
}

TEST(UiRendererAllocationTest, SteadyFramesAllocateNothing) {
    // ImGui must free a block with the functions that match its allocation. So the counting
    // allocator goes in before the renderer exists, and the inner scope destroys the renderer
    // before malloc and free are put back at the end.
    AllocationCounter::InstallImGuiAllocator();
    {
        Testing::TestWorld world;
        Platform::UiInput ui;
        world.GetEngine().AddModule(ui);
        UiRenderer renderer;
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Platform::Canvas>();
        canvas.AddComponent<CanvasGroup>().SetAlpha(0.9f);
        auto make = [&](const char* name, const Vector2& position) -> GameObject& {
            GameObject& object = GameObject::Create(name);
            object.GetTransform().SetParent(&canvas.GetTransform(), false);
            RectTransform& rect = object.AddComponent<RectTransform>();
            rect.SetAnchoredPosition(position);
            rect.SetSizeDelta({200, 100});
            return object;
        };
        Image& ring = make("Timer", {0, 300}).AddComponent<Image>();
        ring.SetSprite("Ring");
        ring.SetType(Image::Type::Filled);
        ring.SetFillMethod(Image::FillMethod::Radial360);
        Image& pie = make("Pie", {0, 100}).AddComponent<Image>();
        pie.SetSprite("Circle");
        pie.SetType(Image::Type::Filled);
        pie.SetFillMethod(Image::FillMethod::Radial360);
        GameObject& buttonObject = make("Play", {0, -100});
        Image& face = buttonObject.AddComponent<Image>();
        face.SetSprite("RoundedRect");
        buttonObject.AddComponent<Platform::Button>().SetTargetGraphic(&face);
        Text& label = make("Score", {0, -300}).AddComponent<Text>();
        label.SetText("Score 12\nBest 40");

        // The first frames may still allocate, for buffers that grow to their working size;
        // counting starts after them.
        for (int i = 0; i < 3; ++i) {
            world.Step();
            renderer.BuildFrame();
        }
        AllocationCounter counter;
        // Every counted frame sets both fills and the text anew and reports the pointer, so these
        // paths are measured too and not only a scene at rest.
        for (int i = 0; i < 10; ++i) {
            const float t = static_cast<float>(i) / 10.0f;
            ring.SetFillAmount(t);
            pie.SetFillAmount(1.0f - t);
            label.SetText("Score 12\nBest 40");
            // On a 720 x 1280 screen this is the middle, (360, 640), shifted by Play's (0, -100),
            // which is the button's centre when its anchors are centred.
            Input::PointerMove({360, 540});
            world.Step();
            renderer.BuildFrame();
        }
        EXPECT_EQ(counter.Count(), 0u);
        // ui is destroyed before world, so the engine must release it first.
        world.GetEngine().RemoveModule(ui);
    }
    ImGui::SetAllocatorFunctions([](std::size_t size, void*) { return std::malloc(size); },
                                 [](void* p, void*) { std::free(p); });
}

} // namespace
