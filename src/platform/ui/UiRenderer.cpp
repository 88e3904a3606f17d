#include "platform/ui/UiRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiNavigation.h"
#include "platform/ui/UiPainter.h"

#include <algorithm>
#include <filesystem>
#include <imgui.h>
#include <system_error>

namespace Platform {

namespace {

// Makes a context current for a scope and puts the previous one back.
class ContextScope {
public:
    explicit ContextScope(ImGuiContext* context) : _previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ContextScope() { ImGui::SetCurrentContext(_previous); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ImGuiContext* _previous;
};

} // namespace

UiRenderer::UiRenderer(std::string_view fontPath) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    _context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of ImGui's own is saved or logged to files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Large UIs pass 64k vertices; every renderer we use honours vertex offsets.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;

    const std::string path(fontPath);
    std::error_code error;
    if (!path.empty() && std::filesystem::is_regular_file(path, error)) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 2;
        // Latin-1 and the arrows (the steering hint's keys).
        static const ImWchar Ranges[] = {0x0020, 0x00FF, 0x2190, 0x2193, 0};
        _font = io.Fonts->AddFontFromFileTTF(path.c_str(), AtlasFontSize, &config, Ranges);
    }
    if (_font == nullptr) {
        _fallbackFont = true;
        Log::Warning("UI font '" + path +
                     "' could not be read (install fonts-dejavu-core); texts use ImGui's built-in font");
        ImFontConfig config;
        config.SizePixels = 13.0f;
        _font = io.Fonts->AddFontDefault(&config);
    }
    // Built once: both the headless frames and the GL texture use this atlas.
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    _order.reserve(16);
    ImGui::SetCurrentContext(previous);
}

UiRenderer::~UiRenderer() {
    ImGui::DestroyContext(_context);
}

ImDrawData* UiRenderer::DrawData() const {
    if (!_built) {
        return nullptr;
    }
    ContextScope scope(_context);
    return ImGui::GetDrawData();
}

float UiRenderer::OverlayScale(const Vector2& screenSize) {
    const float scale = std::min(screenSize.x / 720.0f, screenSize.y / 1280.0f);
    return scale > 0.0f ? scale : 1.0f;
}

ImDrawData* UiRenderer::BuildFrame() {
    ContextScope scope(_context);
    ImGuiIO& io = ImGui::GetIO();
    const Vector2 screen = Screen::Size();
    io.DisplaySize = ImVec2(screen.x, screen.y);
    io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1e-4f);
    ImGui::NewFrame();
    ImDrawList& drawList = *ImGui::GetBackgroundDrawList();

    // Sorting order, stable for equal orders; an insertion sort keeps it free of allocations.
    _order.clear();
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        if (canvas->IsActiveAndEnabled()) {
            _order.push_back(canvas);
        }
    }
    for (std::size_t i = 1; i < _order.size(); ++i) {
        for (std::size_t j = i; j > 0 && _order[j]->SortingOrder() < _order[j - 1]->SortingOrder(); --j) {
            std::swap(_order[j], _order[j - 1]);
        }
    }
    _focus = UiNavigation::ShownFocus();
    for (Canvas* canvas : _order) {
        PaintCanvas(*canvas, drawList);
    }
    if (_overlay) {
        UiPainter painter(drawList, _font, OverlayScale(screen), screen.y);
        _overlay(painter);
    }

    ImGui::Render();
    _built = true;
    return ImGui::GetDrawData();
}

void UiRenderer::PaintCanvas(Canvas& canvas, ImDrawList& drawList) {
    UiPainter painter(drawList, _font, canvas.ScaleFactor(), Screen::Size().y);
    painter.SetSprites(_sprites);
    GameObject& root = canvas.GetGameObject();
    // A nested canvas still fades with the groups above it.
    if (const Transform* parent = root.GetTransform().Parent()) {
        painter.PushAlphaReset(CanvasGroup::GroupAlpha(parent->GetGameObject()));
    }
    PaintTree(root, canvas.CanvasRect(), painter);
}

void UiRenderer::PaintTree(GameObject& object, const Rect& rect, UiPainter& painter) {
    const CanvasGroup* group = object.GetComponent<CanvasGroup>();
    const bool grouped = group != nullptr && group->Enabled();
    if (grouped) {
        if (group->IgnoreParentGroups()) {
            painter.PushAlphaReset(group->Alpha());
        } else {
            painter.PushAlpha(group->Alpha());
        }
    }
    // A fully faded subtree draws nothing.
    if (painter.Alpha() > 0.0f) {
        // By index: components are not added while painting, but the count is read each time anyway.
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            auto* graphic = dynamic_cast<Graphic*>(&object.GetComponentAt(i));
            if (graphic != nullptr && graphic->IsActiveAndEnabled() && !graphic->IsDestroying()) {
                painter.SetCurrentRect(rect);
                graphic->Paint(painter);
            }
        }
        for (Transform* child : object.GetTransform().Children()) {
            GameObject& childObject = child->GetGameObject();
            // Nested canvases are painted as canvases of their own, in their sorting order.
            if (!childObject.ActiveSelf() || childObject.GetComponent<Canvas>() != nullptr) {
                continue;
            }
            const RectTransform* childRect = childObject.GetComponent<RectTransform>();
            PaintTree(childObject, childRect != nullptr ? childRect->RectIn(rect) : rect, painter);
        }
        if (&object == _focus) {
            // Keys and pads see which button Enter presses: a ring just outside it, over its label.
            constexpr float Gap = 8.0f;
            const Rect ring{rect.min - Vector2(Gap), rect.size + Vector2(2.0f * Gap)};
            painter.StrokeRoundedRect(ring, 24.0f, 6.0f, Vector4(1.0f, 0.78f, 0.15f, 1.0f));
        }
    }
    if (grouped) {
        painter.PopAlpha();
    }
}

} // namespace Platform
