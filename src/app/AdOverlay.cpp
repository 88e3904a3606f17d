/*
 * Draws the advertisement card and answers taps on it, with no state of its own: painting and
 * tapping both ask the SDK afresh for the ad in front. Both also get the skip button from the same
 * function, so the picture and the tappable area share one rectangle. The layout is in overlay
 * units, which are pixels divided by a scale.
 */
#include "app/AdOverlay.h"

#include "platform/input/Screen.h"
#include "platform/sdk/DesktopSdk.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiRenderer.h"

#include <array>
#include <cmath>
#include <fmt/format.h>

namespace Quorvane {

namespace {
const Platform::Vector4 Backdrop{0.05f, 0.05f, 0.08f, 0.94f};
const Platform::Vector4 White{1.0f, 1.0f, 1.0f, 1.0f};
const Platform::Vector4 Grey{0.75f, 0.76f, 0.8f, 1.0f};
const Platform::Vector4 Ink{0.1f, 0.1f, 0.13f, 1.0f};
} // namespace

// Anchored to the far corner: the rectangle ends 30 units short of the width and 50 short of the
// height. A 1920 x 1080 screen at scale 2 is 960 x 540 units, so the button runs from (710, 400)
// to (930, 490).
Platform::Rect AdOverlay::SkipButton(const Platform::Vector2& screenSize) {
    const Platform::Vector2 size = screenSize / Platform::UiRenderer::OverlayScale(screenSize);
    return Platform::Rect{{size.x - 250.0f, size.y - 140.0f}, {220.0f, 90.0f}};
}

bool AdOverlay::Visible() const {
    return _sdk.FrontAd().has_value();
}

void AdOverlay::Paint(Platform::UiPainter& painter) const {
    const std::optional<Platform::DesktopSdk::OpenAd> ad = _sdk.FrontAd();
    if (!ad) {
        return;
    }
    const Platform::Vector2 screen = Platform::Screen::Size();
    // The painter's scale must equal OverlayScale for this screen, because SkipButton divides by
    // the latter; otherwise the button is drawn away from where Tap looks for it.
    const Platform::Vector2 size = screen / painter.Scale();
    painter.FillRect(Platform::Rect{{0.0f, 0.0f}, size}, Backdrop);
    painter.Text(Platform::Rect{{0.0f, size.y * 0.55f}, {size.x, 120.0f}}, "Advertisement", 72.0f,
                 Platform::TextAnchor::MiddleCenter, White);
    // A fixed buffer: the overlay redraws every frame and must not allocate.
    std::array<char, 96> line{};
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only once no time is left.
    const int seconds = static_cast<int>(std::ceil(ad->secondsLeft));
    const auto written = fmt::format_to_n(line.data(), line.size() - 1, "{} · {} in {} s", ad->placement,
                                          ad->rewarded ? "reward" : "closes", seconds);
    painter.Text(Platform::Rect{{0.0f, size.y * 0.55f - 80.0f}, {size.x, 60.0f}},
                 std::string_view(line.data(), written.size), 34.0f, Platform::TextAnchor::MiddleCenter,
                 Grey);
    const Platform::Rect skip = SkipButton(screen);
    painter.FillRoundedRect(skip, 20.0f, White);
    // The longer label gets the smaller type because both must fit the same 220 unit wide button.
    painter.Text(skip, ad->rewarded ? "Skip (no reward)" : "Skip", ad->rewarded ? 26.0f : 40.0f,
                 Platform::TextAnchor::MiddleCenter, Ink);
}

bool AdOverlay::Tap(const Platform::Vector2& screenPosition) {
    if (!Visible()) {
        return false;
    }
    const Platform::Vector2 screen = Platform::Screen::Size();
    // Brought into the button's units before comparing: at scale 2 a tap at pixel (1500, 900)
    // becomes (750, 450).
    const Platform::Vector2 at = screenPosition / Platform::UiRenderer::OverlayScale(screen);
    const Platform::Rect skip = SkipButton(screen);
    if (at.x >= skip.min.x && at.y >= skip.min.y && at.x <= skip.Max().x && at.y <= skip.Max().y) {
        _sdk.SkipAds();
    }
    return true;
}

} // namespace Quorvane
