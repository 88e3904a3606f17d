/*
 * Turns the frame's pointer events into calls on UI handlers. Down raycasts the canvases, finds
 * the handler objects up from the hit and keeps them in a free press slot; Move and Up find that
 * slot by pointer id and send to the kept objects, so a pointer without a slot is ignored. Up also
 * raycasts again to decide on a click. The slots are the state that links the events of one
 * pointer, and they hold Refs because an object may be destroyed between the press and the
 * release.
 */
#include "platform/ui/UiInput.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

namespace {

// A component that is not a Behaviour has no enabled state to ask, so it receives unless it is
// being destroyed.
bool Receives(Component& component) {
    if (component.IsDestroying()) {
        return false;
    }
    const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
    return behaviour == nullptr || behaviour->IsActiveAndEnabled();
}

template <class Handler>
bool HasHandler(const GameObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (dynamic_cast<Handler*>(&component) != nullptr && Receives(component)) {
            return true;
        }
    }
    return false;
}

// The object itself or its nearest parent with a handler of this kind.
template <class Handler>
GameObject* FindHandlerObject(GameObject* from) {
    for (Transform* t = from != nullptr ? &from->GetTransform() : nullptr; t != nullptr; t = t->Parent()) {
        if (HasHandler<Handler>(t->GetGameObject())) {
            return &t->GetGameObject();
        }
    }
    return nullptr;
}

template <class Handler, class Call>
void Send(GameObject* object, Call&& call) {
    // The object was chosen at the press and may have gone or been deactivated since.
    if (object == nullptr || !object->ActiveInHierarchy()) {
        return;
    }
    // By index: a handler may add components to its object.
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        Component& component = object->GetComponentAt(i);
        auto* handler = dynamic_cast<Handler*>(&component);
        if (handler != nullptr && Receives(component)) {
            call(*handler);
        }
    }
}

// Walks the tree in drawing order, so the last hit is the topmost one.
void HitTest(GameObject& object, const Rect& rect, bool blocked, const Vector2& point, GameObject*& hit) {
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled()) {
        // A group that ignores its parents starts afresh: under a blocking parent it can open its
        // subtree again. Otherwise blocking adds up, and one blocking group on the way down is
        // enough.
        blocked =
            group->IgnoreParentGroups() ? !group->BlocksRaycasts() : blocked || !group->BlocksRaycasts();
    }
    if (!blocked && rect.Contains(point)) {
        if (const Graphic* graphic = object.GetComponent<Graphic>();
            graphic != nullptr && graphic->CatchesPointers()) {
            hit = &object;
        }
    }
    // Children are visited even when this object is blocked or missed: a group below may lift the
    // block, and a child's rectangle may reach outside its parent's.
    for (Transform* child : object.GetTransform().Children()) {
        GameObject& childObject = child->GetGameObject();
        // A nested canvas (an open dropdown list) is tested as a canvas of its own.
        if (!childObject.ActiveSelf() || childObject.GetComponent<Canvas>() != nullptr) {
            continue;
        }
        const RectTransform* childRect = childObject.GetComponent<RectTransform>();
        HitTest(childObject, childRect != nullptr ? childRect->RectIn(rect) : rect, blocked, point, hit);
    }
}

} // namespace

GameObject* UiInput::Raycast(const Vector2& screenPosition) {
    GameObject* top = nullptr;
    const Canvas* topCanvas = nullptr;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        GameObject& root = canvas->GetGameObject();
        // Only a strictly lower order is skipped, so among equal orders a later canvas with a hit
        // wins. A canvas that is not hit leaves topCanvas alone and lets those below it through.
        if (!canvas->IsActiveAndEnabled() ||
            (topCanvas != nullptr && canvas->SortingOrder() < topCanvas->SortingOrder())) {
            continue;
        }
        GameObject* hit = nullptr;
        // AllowsRaycasts supplies the starting state, because the walk itself meets groups only
        // from the root down.
        HitTest(root, canvas->CanvasRect(), !CanvasGroup::AllowsRaycasts(root),
                canvas->ScreenToCanvas(screenPosition), hit);
        if (hit != nullptr) {
            top = hit;
            topCanvas = canvas;
        }
    }
    return top;
}

void UiInput::BeginFrame() {
    Input::BeginPointerFrame();
    for (const PointerEvent& event : Input::PointerEvents()) {
        switch (event.phase) {
        case PointerPhase::Down:
            Down(event);
            break;
        case PointerPhase::Move:
            Move(event);
            break;
        case PointerPhase::Up:
            Up(event);
            break;
        }
    }
}

GameObject* UiInput::PressedObject(int pointerId) const {
    const Press* press = Find(pointerId);
    return press != nullptr ? press->down.Get() : nullptr;
}

bool UiInput::IsDown(int pointerId) const {
    return Find(pointerId) != nullptr;
}

UiInput::Press* UiInput::Find(int pointerId) {
    for (Press& press : _presses) {
        if (press.active && press.pointerId == pointerId) {
            return &press;
        }
    }
    return nullptr;
}

const UiInput::Press* UiInput::Find(int pointerId) const {
    return const_cast<UiInput*>(this)->Find(pointerId);
}

void UiInput::Down(const PointerEvent& event) {
    // A second Down for a held pointer counts as a move, so one pointer does not take two slots.
    if (Find(event.pointerId) != nullptr) {
        Move(event);
        return;
    }
    Press* press = nullptr;
    for (Press& slot : _presses) {
        if (!slot.active) {
            press = &slot;
            break;
        }
    }
    // With all slots taken the press is dropped before it can raycast or take the focus from a
    // field; its moves and release then find no slot.
    if (press == nullptr) {
        return;
    }
    GameObject* hit = Raycast(event.position);
    // Pressing anywhere but on the focused field (or inside it) ends its editing.
    if (InputField* field = InputField::Focused();
        field != nullptr && (hit == nullptr || !hit->GetTransform().IsChildOf(field->GetTransform()))) {
        field->Unfocus();
    }
    *press = Press{true,
                   event.pointerId,
                   event.position,
                   event.position,
                   FindHandlerObject<IPointerDownHandler>(hit),
                   FindHandlerObject<IDragHandler>(hit),
                   FindHandlerObject<IPointerUpHandler>(hit),
                   FindHandlerObject<IPointerClickHandler>(hit)};
    // The slot is filled before the handlers run, so PressedObject and IsDown already answer for
    // this pointer inside them. The kept objects can differ: Slider handles the press and the
    // drags but not clicks, so a click goes to a parent with a click handler, if there is one.
    const PointerEventData data{event.pointerId, event.position, Vector2(0.0f), event.position};
    Send<IPointerDownHandler>(press->down.Get(),
                              [&](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
}

void UiInput::Move(const PointerEvent& event) {
    Press* press = Find(event.pointerId);
    if (press == nullptr || event.position == press->lastPosition) {
        return;
    }
    // The step is taken from the last position before that is overwritten: x 10, 14, 15 gives 4,
    // then 1.
    const PointerEventData data{event.pointerId, event.position, event.position - press->lastPosition,
                                press->pressPosition};
    press->lastPosition = event.position;
    Send<IDragHandler>(press->drag.Get(), [&](IDragHandler& handler) { handler.OnDrag(data); });
}

void UiInput::Up(const PointerEvent& event) {
    Press* press = Find(event.pointerId);
    if (press == nullptr) {
        return;
    }
    // Everything needed later is copied out first, because the slot is cleared before any handler
    // runs; inside them IsDown is already false for this pointer.
    const PointerEventData data{event.pointerId, event.position, event.position - press->lastPosition,
                                press->pressPosition};
    GameObject* up = press->up.Get();
    const Ref<GameObject> click = press->click;
    *press = Press{};
    Send<IPointerUpHandler>(up, [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
    // Looked up after the release handlers ran: one of them may have closed what was clicked.
    if (GameObject* clicked = click.Get();
        clicked != nullptr && FindHandlerObject<IPointerClickHandler>(Raycast(event.position)) == clicked) {
        Send<IPointerClickHandler>(clicked,
                                   [&](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
    }
}

} // namespace Platform
