#pragma once

#include "platform/math/Math.h"

#include <span>
#include <string_view>

namespace Platform {

// Hears every input report as it takes effect, in order: what a recording writes down, so that
// feeding the same reports back through the same calls gives the same frames. One at a time.
class InputObserver {
public:
    // `id` is the pointer or finger id, the key (Keyboard::Key), the pad's button or axis;
    // `value` the position in screen pixels, or in x a button's state (1 down, 0 up) or an axis's
    // value (-1..1), or a pad's connection (1 connected).
    enum class Report {
        PointerDown,
        PointerMove,
        PointerUp,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        KeyDown,
        KeyUp,
        PadConnected,
        PadButton,
        PadAxis,
        Count
    };

    virtual ~InputObserver() = default;
    virtual void Reported(Report report, int id, const Vector2& value) = 0;

    // The names a recording uses for the reports, in enum order.
    static std::string_view Name(Report report);

    static InputObserver* Current() { return _current; }
    // Null stops the hearing. Whoever sets one clears it before it dies.
    static void Set(InputObserver* observer) { _current = observer; }
    static void Tell(Report report, int id, const Vector2& value) {
        if (_current != nullptr) {
            _current->Reported(report, id, value);
        }
    }

private:
    static inline InputObserver* _current = nullptr;
};

} // namespace Platform
