#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"
#include "platform/ui/Rect.h"

#include <span>

namespace Platform {

// The root of a UI tree. Its rectangle covers the screen, in canvas units: the layout is made for
// a reference resolution and scaled to the real screen, matching its width, its height or a blend
// of the two (0 width, 1 height, blended in log space so that halving and doubling balance out),
// but never beyond the scale at which the reference rectangle fits the screen in both directions,
// so the canvas always holds the whole reference layout (anchored elements keep inside it).
// Enabled canvases are the ones the UI's input module looks at; a higher sorting order is on top.
class Canvas final : public Behaviour {
public:
    Canvas() = default;
    ~Canvas() override;

    void Fields(FieldVisitor& v) override;

    const Vector2& ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const Vector2& resolution) { _referenceResolution = resolution; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Screen pixels per canvas unit; 1 for a reference resolution or a screen that is not positive.
    float ScaleFactor() const;
    // From (0, 0) to the screen size divided by the scale factor.
    Rect CanvasRect() const;
    Vector2 ScreenToCanvas(const Vector2& screen) const { return screen / ScaleFactor(); }
    Vector2 CanvasToScreen(const Vector2& canvas) const { return canvas * ScaleFactor(); }

    // Enabled canvases in the order they were enabled.
    static std::span<Canvas* const> ActiveCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 _referenceResolution{720.0f, 1280.0f};
    float _matchWidthOrHeight = 0.0f;
    int _sortingOrder = 0;
};

} // namespace Platform
