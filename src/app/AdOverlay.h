#pragma once

#include "platform/math/Math.h"
#include "platform/ui/Rect.h"

namespace Platform {
class DesktopSdk;
class UiPainter;
} // namespace Platform

namespace Quorvane {

// What the window shows while the desktop SDK plays an advertisement: a dark card over the game
// with a countdown and a skip button. While it shows it takes every tap, so the game beneath
// cannot be played; a tap on the skip button skips the advertisement.
class AdOverlay {
public:
    explicit AdOverlay(Platform::DesktopSdk& sdk) : _sdk(sdk) {}

    bool Visible() const;
    void Paint(Platform::UiPainter& painter) const;
    // A tap at a screen position (pixels, (0, 0) bottom left): true when the overlay took it.
    bool Tap(const Platform::Vector2& screenPosition);

    // The skip button in overlay units (UiRenderer::OverlayScale) for a screen of that size (pixels).
    static Platform::Rect SkipButton(const Platform::Vector2& screenSize);

private:
    Platform::DesktopSdk& _sdk;
};

} // namespace Quorvane
