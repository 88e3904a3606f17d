#include "platform/ui/Canvas.h"

#include "platform/core/FieldVisitor.h"
#include "platform/input/Screen.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases = [] {
        std::vector<Canvas*> list;
        list.reserve(8);
        return list;
    }();
    return canvases;
}
} // namespace

Canvas::~Canvas() {
    std::erase(Registry(), this);
}

void Canvas::Fields(FieldVisitor& v) {
    v("_referenceResolution", _referenceResolution);
    v("_matchWidthOrHeight", _matchWidthOrHeight);
    v("_sortingOrder", _sortingOrder);
}

float Canvas::ScaleFactor() const {
    if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    const Vector2 screen = Screen::Size();
    const float logWidth = std::log2(screen.x / _referenceResolution.x);
    const float logHeight = std::log2(screen.y / _referenceResolution.y);
    return std::exp2(Math::Lerp(logWidth, logHeight, _matchWidthOrHeight));
}

Rect Canvas::CanvasRect() const {
    return Rect{Vector2(0.0f), Screen::Size() / ScaleFactor()};
}

std::span<Canvas* const> Canvas::ActiveCanvases() {
    return Registry();
}

void Canvas::OnEnable() {
    auto& canvases = Registry();
    if (std::find(canvases.begin(), canvases.end(), this) == canvases.end()) {
        canvases.push_back(this);
    }
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

} // namespace Platform
