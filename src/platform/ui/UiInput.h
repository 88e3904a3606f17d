#pragma once

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

#include <array>

namespace Platform {

class GameObject;
struct PointerEvent;

// The UI's pointer handling, run at the start of every frame: takes the input layer's pointer
// events for the frame, finds what each press lands on and sends the press, the drags and the
// release to the handlers there. One per engine.
//
// A press lands on the topmost raycast target under it: canvases with a higher sorting order are
// on top (for equal orders the one enabled later); inside a canvas, what is drawn later (children
// after their parent, later siblings after earlier ones) is on top. From that object up its
// parents, the first object with an enabled IPointerDownHandler gets the press, the first with an
// IDragHandler the drags and the first with an IPointerUpHandler the release; each of those is sent
// to every enabled handler of its kind on that object. Drags and the release go to the objects the
// press found wherever the pointer is by then; a drag is sent whenever the pressed pointer moved.
// A click goes, after the release, to the first object up from the press with an enabled
// IPointerClickHandler, and only when the release lands on that same object (or on something
// below it that has no click handler of its own). A press anywhere but on the focused input
// field takes the focus from it.
class UiInput final : public EngineModule {
public:
    // Pointers held down at once beyond this are ignored until one comes up.
    static constexpr std::size_t MaxPresses = 10;

    UiInput() = default;

    void BeginFrame() override;

    // The topmost raycast target at a screen position over every enabled canvas; null if none.
    static GameObject* Raycast(const Vector2& screenPosition);
    // What a pointer that is down pressed: the object its press was sent to (null when it pressed
    // nothing with a press handler, or is not down).
    GameObject* PressedObject(int pointerId) const;
    bool IsDown(int pointerId) const;

private:
    struct Press {
        bool active = false;
        int pointerId = -1;
        Vector2 pressPosition{0.0f};
        Vector2 lastPosition{0.0f};
        Ref<GameObject> down;
        Ref<GameObject> drag;
        Ref<GameObject> up;
        Ref<GameObject> click;
    };

    Press* Find(int pointerId);
    const Press* Find(int pointerId) const;
    void Down(const PointerEvent& event);
    void Move(const PointerEvent& event);
    void Up(const PointerEvent& event);

    std::array<Press, MaxPresses> _presses{};
};

} // namespace Platform
