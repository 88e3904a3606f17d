/*
 * Draws a picture, a built-in shape or a plain rectangle, whole or partly filled. Paint has
 * Resolve turn the sprite name into a shape, fits the rectangle to the aspect if wanted, and then
 * draws the whole shape, a straight slice of it, or a sweep around the centre through PaintRadial.
 * The result of Resolve is kept until the name or the sprite source changes or Awake runs.
 * Positions have y pointing up, which decides both the sense of the angles and the flip in the
 * picture coordinates.
 */
#include "platform/ui/Image.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/ui/UiPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace Platform {

namespace {

constexpr float Degrees = std::numbers::pi_v<float> / 180.0f;

// The largest rectangle of this aspect (width / height) centred in `rect`.
Rect Fit(const Rect& rect, float aspect) {
    if (aspect <= 0.0f || rect.Height() <= 0.0f) {
        return rect;
    }
    Vector2 size = rect.size;
    // Only the side that is too long shrinks: 200 x 100 at aspect 1 becomes 100 x 100, and 100 x
    // 200 at aspect 2 becomes 100 x 50.
    if (size.x / size.y > aspect) {
        size.x = size.y * aspect;
    } else {
        size.y = size.x / aspect;
    }
    return Rect{rect.Center() - size * 0.5f, size};
}

// The point where a ray from the rectangle's centre at `angle` (radians, 0 along +x, y up)
// leaves the rectangle.
Vector2 RectBoundary(const Rect& rect, float angle) {
    const Vector2 half = rect.size * 0.5f;
    const Vector2 d(std::cos(angle), std::sin(angle));
    float t = std::numeric_limits<float>::max();
    // The ray ends at the nearer of the two edges it heads for. With half sizes 100 and 50 at 45
    // degrees the distances are 141 and 70.7, so it leaves at (50, 50) from the centre. An axis
    // the ray hardly moves along is skipped to avoid dividing by almost zero; sine and cosine are
    // never both that small, so t is set.
    if (std::abs(d.x) > 1e-6f) {
        t = std::min(t, half.x / std::abs(d.x));
    }
    if (std::abs(d.y) > 1e-6f) {
        t = std::min(t, half.y / std::abs(d.y));
    }
    return rect.Center() + d * t;
}

// The angle is the ellipse's parameter, not the direction seen from the centre: radii 100 and 50
// at 45 degrees give the offset (70.7, 35.4), which lies at about 27 degrees.
Vector2 EllipsePoint(const Rect& rect, const Vector2& radius, float angle) {
    return rect.Center() + Vector2(std::cos(angle) * radius.x, std::sin(angle) * radius.y);
}

} // namespace

Image::~Image() = default;

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("_sprite", _sprite);
    v("_type", _type);
    v("_fillMethod", _fillMethod);
    v("_fillOrigin", _fillOrigin);
    v("_fillClockwise", _fillClockwise);
    v("_fillAmount", _fillAmount);
    v("_preserveAspect", _preserveAspect);
    v("_shapeSize", _shapeSize);
}

void Image::Awake() {
    // A value that came through Fields has not passed SetFillAmount.
    _fillAmount = Math::Clamp01(_fillAmount);
    _resolved = false;
}

void Image::SetSprite(std::string_view sprite) {
    if (sprite != _sprite) {
        _sprite.assign(sprite);
        _resolved = false;
    }
}

void Image::SetFillAmount(float amount) {
    _fillAmount = Math::Clamp01(amount);
}

void Image::Resolve(ISpriteSource* sources) {
    // A failed lookup is remembered too, which keeps the warning below from repeating at every
    // paint.
    if (_resolved && sources == _resolvedSource) {
        return;
    }
    _resolved = true;
    _resolvedSource = sources;
    // Cleared so that no texture of the previous sprite lingers when the new name is not a
    // picture.
    _picture = {};
    // The built-in names are tested before the source, so they win over a picture of the same
    // name.
    if (_sprite.empty()) {
        _shape = Shape::Rect;
    } else if (_sprite == CircleSprite) {
        _shape = Shape::Circle;
    } else if (_sprite == RoundedRectSprite) {
        _shape = Shape::RoundedRect;
    } else if (_sprite == RingSprite) {
        _shape = Shape::Ring;
    } else if (sources != nullptr && sources->Find(_sprite, _picture) && _picture.texture != nullptr) {
        _shape = Shape::Picture;
    } else {
        _shape = Shape::Rect;
        // Without a source (headless) pictures are plain rectangles by design; with one, say so.
        if (sources != nullptr) {
            Log::Warning("Image '" + Name() + "': no sprite '" + _sprite +
                             "' (built-in: Circle, RoundedRect, Ring; pictures: files under assets/sprites)",
                         this);
        }
    }
}

void Image::Paint(UiPainter& painter) {
    Resolve(painter.Sprites());
    const Vector4 color = TintedColor();
    Rect rect = painter.CurrentRect();
    if (_preserveAspect) {
        if (_shape == Shape::Picture && _picture.size.y > 0.0f) {
            rect = Fit(rect, _picture.size.x / _picture.size.y);
        } else if (_shape == Shape::Circle || _shape == Shape::Ring) {
            rect = Fit(rect, 1.0f);
        }
    }
    const float amount = _type == Type::Filled ? _fillAmount : 1.0f;
    // Besides skipping invisible work, this keeps the divisions by the rectangle's size further
    // down away from zero.
    if (amount <= 0.0f || rect.Width() <= 0.0f || rect.Height() <= 0.0f) {
        return;
    }

    auto whole = [&](const Rect& r) {
        switch (_shape) {
        case Shape::Rect:
            painter.FillRect(r, color);
            break;
        case Shape::Circle:
            painter.FillEllipse(r, color);
            break;
        case Shape::RoundedRect:
            painter.FillRoundedRect(r, _shapeSize, color);
            break;
        case Shape::Ring:
            painter.Ring(r, _shapeSize, color);
            break;
        case Shape::Picture:
            painter.Textured(r, _picture.texture, _picture.uvMin, _picture.uvMax, color);
            break;
        }
    };
    // Full radial images end here as well, so PaintRadial gets only amounts strictly between 0 and
    // 1.
    if (amount >= 1.0f) {
        whole(rect);
        return;
    }

    if (_fillMethod == FillMethod::Radial360) {
        PaintRadial(painter, rect, color);
        return;
    }
    // A bar: the filled part is a slice of the rectangle from the origin side.
    const int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
    Rect part = rect;
    part.size[axis] = rect.size[axis] * amount;
    // Origin 1 is the right or top end, other values the left or bottom one. For x from 0 to 200
    // and an amount of 0.25 the part is 50 wide and starts at 150 instead of 0.
    if (_fillOrigin == 1) {
        part.min[axis] = rect.Max()[axis] - part.size[axis];
    }
    if (_shape == Shape::Rect) {
        painter.FillRect(part, color);
    } else if (_shape == Shape::Picture) {
        // The picture is cut, not squeezed: the uv range shrinks with the rectangle.
        Vector2 uvMin = _picture.uvMin;
        Vector2 uvMax = _picture.uvMax;
        // The slice's corners as fractions of the full rectangle. The v coordinate runs against y,
        // hence the 1 - t below: the lower half of a picture with v from 0 to 1 takes v from 0.5
        // to 1.
        const Vector2 t0 = (part.min - rect.min) / rect.size;
        const Vector2 t1 = (part.Max() - rect.min) / rect.size;
        uvMin.x = Math::Lerp(_picture.uvMin.x, _picture.uvMax.x, t0.x);
        uvMax.x = Math::Lerp(_picture.uvMin.x, _picture.uvMax.x, t1.x);
        uvMin.y = Math::Lerp(_picture.uvMin.y, _picture.uvMax.y, 1.0f - t1.y);
        uvMax.y = Math::Lerp(_picture.uvMin.y, _picture.uvMax.y, 1.0f - t0.y);
        painter.Textured(part, _picture.texture, uvMin, uvMax, color);
    } else {
        // Drawing these shapes into the smaller rectangle would deform them, so the full shape is
        // drawn and clipped. The push and the pop must stay paired.
        painter.PushClip(part);
        whole(rect);
        painter.PopClip();
    }
}

void Image::PaintRadial(UiPainter& painter, const Rect& rect, const Vector4& color) const {
    static constexpr std::array<float, 4> OriginAngles{-90.0f, 0.0f, 90.0f, 180.0f};
    // The origins run counterclockwise from the bottom: 0 bottom, 1 right, 2 top, 3 left. Values
    // outside are clamped, as they index the array.
    const float start = OriginAngles[static_cast<std::size_t>(std::clamp(_fillOrigin, 0, 3))] * Degrees;
    const float direction = _fillClockwise ? -1.0f : 1.0f;
    const float sweep = _fillAmount * 360.0f * Degrees;
    const Vector2 center = rect.Center();

    if (_shape == Shape::Ring) {
        // The stroke's width, at most half the shorter side. The path follows the middle of the
        // stroke, so the outer rim touches the rectangle: in 100 x 100 with a width of 10 the
        // radius is 45 and the rim lies at 50.
        const float t = std::clamp(_shapeSize, 0.0f, 0.5f * std::min(rect.Width(), rect.Height()));
        const Vector2 radius = rect.size * 0.5f - Vector2(t * 0.5f);
        // One segment for each 5 degrees: a quarter turn gets 18.
        const int steps = std::max(2, static_cast<int>(std::ceil(_fillAmount * 72.0f)));
        ImDrawList& list = painter.DrawList();
        list.PathClear();
        for (int i = 0; i <= steps; ++i) {
            const float a = start + direction * sweep * static_cast<float>(i) / static_cast<float>(steps);
            list.PathLineTo(painter.ToScreen(EllipsePoint(rect, radius, a)));
        }
        // The path stays open, since the arc has two ends. Its points are already in screen units,
        // so the width has to be scaled to match.
        list.PathStroke(painter.Pack(color), ImDrawFlags_None, t * painter.Scale());
        return;
    }

    // Pieces of at most 90 degrees: a wedge that narrow cut from a convex shape stays convex.
    const Vector2 half = rect.size * 0.5f;
    const std::array<float, 4> corners{std::atan2(half.y, half.x), std::atan2(half.y, -half.x),
                                       std::atan2(-half.y, -half.x), std::atan2(-half.y, half.x)};
    const bool ellipse = _shape == Shape::Circle;
    // A fill of 0.6 is 216 degrees, or 2.4 quarters, and gives 3 pieces of 72 degrees. The small
    // subtraction keeps a rounding error from adding a piece when the sweep is a whole number of
    // quarters.
    const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / (90.0f * Degrees) - 1e-4f)));
    // Enough for both outlines: the ellipse uses the centre and 17 arc points, the others at most
    // the centre, two ends and four corners.
    constexpr int MaxPoints = 24;
    std::array<Vector2, MaxPoints> points{};
    for (int p = 0; p < pieces; ++p) {
        const float s0 = sweep * static_cast<float>(p) / static_cast<float>(pieces);
        const float s1 = sweep * static_cast<float>(p + 1) / static_cast<float>(pieces);
        int n = 0;
        points[n++] = center;
        if (ellipse) {
            constexpr int Steps = 16;
            for (int i = 0; i <= Steps; ++i) {
                const float s = Math::Lerp(s0, s1, static_cast<float>(i) / Steps);
                points[n++] = EllipsePoint(rect, half, start + direction * s);
            }
        } else {
            points[n++] = RectBoundary(rect, start + direction * s0);
            // Corners inside the piece, in sweep order.
            std::array<float, 4> inside{};
            int found = 0;
            for (float corner : corners) {
                // The corner's distance from the start along the sweep, wrapped into one turn.
                // Going clockwise from the top (90 degrees), a corner at 45 gives 45, while one at
                // 135 gives -45 and wraps to 315.
                float s = direction * (corner - start);
                s = std::fmod(s, 360.0f * Degrees);
                if (s < 0.0f) {
                    s += 360.0f * Degrees;
                }
                // Strict on both sides, because a corner exactly at an end of the piece is already
                // added as that end.
                if (s > s0 && s < s1) {
                    inside[static_cast<std::size_t>(found++)] = s;
                }
            }
            // At most four: an insertion sort, which the compiler also sees through.
            for (int i = 1; i < found; ++i) {
                for (int j = i;
                     j > 0 && inside[static_cast<std::size_t>(j)] < inside[static_cast<std::size_t>(j - 1)];
                     --j) {
                    std::swap(inside[static_cast<std::size_t>(j)], inside[static_cast<std::size_t>(j - 1)]);
                }
            }
            // Without these points the outline would run straight from end to end and cut the
            // corners off.
            for (int i = 0; i < found; ++i) {
                points[n++] = RectBoundary(rect, start + direction * inside[static_cast<std::size_t>(i)]);
            }
            points[n++] = RectBoundary(rect, start + direction * s1);
        }
        const std::span<const Vector2> polygon(points.data(), static_cast<std::size_t>(n));
        if (_shape == Shape::Picture) {
            painter.TexturedConvex(polygon, rect, _picture.texture, _picture.uvMin, _picture.uvMax, color);
        } else {
            painter.FillConvex(polygon, color);
        }
    }
}

} // namespace Platform
