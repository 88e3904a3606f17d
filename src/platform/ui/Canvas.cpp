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
    const float widthScale = screen.x / _referenceResolution.x;
    const float heightScale = screen.y / _referenceResolution.y;
    if (widthScale <= 0.0f || heightScale <= 0.0f) {
        return 1.0f;
    }
    const float blended =
        std::exp2(Math::Lerp(std::log2(widthScale), std::log2(heightScale), _matchWidthOrHeight));
    // Never larger than the scale at which the whole reference layout fits: a landscape or short
    // screen shows the layout smaller, with room beside it, instead of cutting it off.
    return std::min(blended, std::min(widthScale, heightScale));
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
