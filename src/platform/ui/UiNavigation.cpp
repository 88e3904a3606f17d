/*
 * Moves a focus among the buttons on screen by key or gamepad and presses the focused one. Each
 * query collects the buttons afresh through Reachable, sorts them and picks the target: the stored
 * focus if it is among them, else the primary button. The focus is kept between queries, but the
 * candidates live in one shared array that the next Reachable call overwrites, so a pointer or
 * span into it must not be held past that call.
 */
#include "platform/ui/UiNavigation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputDevice.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <span>

namespace Platform {

namespace {

struct Candidate {
    Button* button = nullptr;
    Vector2 centre{0.0f}; // screen pixels, y up
};

// More buttons than any screen shows; the rest are not reachable by keys.
constexpr std::size_t MaxCandidates = 32;

// A Ref: the focus of a session that ended reads null with its button.
Ref<Button>& Focus() {
    static Ref<Button> focus;
    return focus;
}

void Collect(GameObject& object, const Canvas& canvas, std::array<Candidate, MaxCandidates>& found,
             std::size_t& count) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (Button* button = object.GetComponent<Button>(); button != nullptr && button->IsInteractable()) {
        if (const RectTransform* rect = object.GetComponent<RectTransform>(); rect != nullptr) {
            // WorldRect is in canvas units, while Raycast takes a screen position.
            const Vector2 centre = canvas.CanvasToScreen(rect->WorldRect().Center());
            // Only what a pointer could press there: the topmost target is the button or inside it.
            const GameObject* hit = UiInput::Raycast(centre);
            // The cap counts in the order of the walk, before sorting: past 32 the buttons met
            // last are left out, wherever they sit on screen.
            if (hit != nullptr && hit->GetTransform().IsChildOf(object.GetTransform()) &&
                count < found.size()) {
                found[count++] = {button, centre};
            }
        }
    }
    for (Transform* child : object.GetTransform().Children()) {
        // A nested canvas is collected as a canvas of its own.
        if (child->GetGameObject().GetComponent<Canvas>() == nullptr) {
            Collect(child->GetGameObject(), canvas, found, count);
        }
    }
}

// The reachable buttons in reading order: top to bottom, then left to right.
std::span<const Candidate> Reachable() {
    static std::array<Candidate, MaxCandidates> found{};
    std::size_t count = 0;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        if (canvas->IsActiveAndEnabled()) {
            Collect(canvas->GetGameObject(), *canvas, found, count);
        }
    }
    const auto before = [](const Candidate& a, const Candidate& b) {
        constexpr float SameRow = 1.0f;
        // Heights of 300.0 and 299.4 are one row, ordered by x. Such closeness does not carry over
        // from pair to pair, which std::sort would require of its comparison; the insertion sort
        // below ends regardless.
        if (std::fabs(a.centre.y - b.centre.y) > SameRow) {
            return a.centre.y > b.centre.y;
        }
        return a.centre.x < b.centre.x;
    };
    for (std::size_t i = 1; i < count; ++i) {
        for (std::size_t j = i; j > 0 && before(found[j], found[j - 1]); --j) {
            std::swap(found[j], found[j - 1]);
        }
    }
    return {found.data(), count};
}

const Candidate* Find(std::span<const Candidate> candidates, const Button* button) {
    for (const Candidate& candidate : candidates) {
        if (candidate.button == button) {
            return &candidate;
        }
    }
    return nullptr;
}

const Candidate* Primary(std::span<const Candidate> candidates) {
    for (const Candidate& candidate : candidates) {
        if (candidate.button->Primary()) {
            return &candidate;
        }
    }
    return nullptr;
}

const Candidate* TargetOf(std::span<const Candidate> candidates) {
    // A focus that cannot be reached now is passed over but not cleared, so it counts again once
    // its button is reachable.
    if (const Candidate* focused = Find(candidates, Focus().Get())) {
        return focused;
    }
    return Primary(candidates);
}

Vector2 Direction(UiNavigation::Move move) {
    switch (move) {
    case UiNavigation::Move::Up:
        return {0.0f, 1.0f};
    case UiNavigation::Move::Down:
        return {0.0f, -1.0f};
    case UiNavigation::Move::Left:
        return {-1.0f, 0.0f};
    // This is Right; MoveFocus deals with Next before it would come here.
    default:
        return {1.0f, 0.0f};
    }
}

// The nearest button that way, favouring those straight ahead over those off to the side.
const Candidate* Towards(std::span<const Candidate> candidates, const Candidate& from, const Vector2& way) {
    const Candidate* best = nullptr;
    float bestScore = 0.0f;
    for (const Candidate& candidate : candidates) {
        const Vector2 offset = candidate.centre - from.centre;
        const float along = offset.x * way.x + offset.y * way.y;
        // Skips the start itself and whatever lies level with it or behind it.
        if (candidate.button == from.button || along <= 0.5f) {
            continue;
        }
        const float aside = std::fabs(offset.x * way.y - offset.y * way.x);
        // Going right, a button 100 ahead scores 100; one 40 ahead and 50 aside scores 140 and
        // loses although it is nearer. On a tie the first in reading order stays.
        const float score = along + 2.0f * aside;
        if (best == nullptr || score < bestScore) {
            best = &candidate;
            bestScore = score;
        }
    }
    return best;
}

} // namespace

void UiNavigation::BeginFrame() {
    using Key = Keyboard::Key;
    using Pad = Gamepad::Button;
    const auto key = [](Key k) { return Keyboard::IsPresent() && Keyboard::WentDown(k); };
    if (key(Key::Tab)) {
        MoveFocus(Move::Next);
    }
    const bool up = key(Key::Up) || Gamepad::WentDown(Pad::DpadUp);
    const bool down = key(Key::Down) || Gamepad::WentDown(Pad::DpadDown);
    const bool left = key(Key::Left) || Gamepad::WentDown(Pad::DpadLeft);
    const bool right = key(Key::Right) || Gamepad::WentDown(Pad::DpadRight);
    // Arrows and the pad's directions act only while a primary button is reachable; Tab has no
    // such condition. Of several directions in one frame, up comes first, then down, left and
    // right.
    if ((up || down || left || right) && MenuUp()) {
        MoveFocus(up ? Move::Up : down ? Move::Down : left ? Move::Left : Move::Right);
    }
    // Comes after the moves, so a move and a submit in the same frame press the button just
    // focused.
    if (key(Key::Enter) || Gamepad::WentDown(Pad::A)) {
        Submit();
    }
}

bool UiNavigation::MoveFocus(Move move) {
    const std::span<const Candidate> candidates = Reachable();
    if (candidates.empty()) {
        return false;
    }
    const Candidate* from = TargetOf(candidates);
    const Candidate* to = nullptr;
    if (from == nullptr) {
        to = &candidates.front(); // nothing had the focus: it starts at the top
    } else if (move == Move::Next) {
        const auto index = static_cast<std::size_t>(from - candidates.data());
        // Wraps round: from index 2 of 3 it goes to (2 + 1) % 3 = 0. A lone button leads to
        // itself, and the result is still true.
        to = &candidates[(index + 1) % candidates.size()];
    } else {
        to = Towards(candidates, *from, Direction(move));
    }
    if (to == nullptr) {
        return false;
    }
    Focus() = to->button;
    return true;
}

bool UiNavigation::Submit() {
    Button* target = Target();
    if (target == nullptr) {
        return false;
    }
    target->Press();
    return true;
}

Button* UiNavigation::Target() {
    // The button is returned rather than the candidate, whose place in the array the next
    // Reachable call reuses.
    const Candidate* target = TargetOf(Reachable());
    return target != nullptr ? target->button : nullptr;
}

bool UiNavigation::MenuUp() {
    return Primary(Reachable()) != nullptr;
}

const GameObject* UiNavigation::ShownFocus() {
    // After pointer input there is no focus to show, but the stored one remains for the next key.
    if (InputDevice::Last() == InputDevice::Kind::Pointer) {
        return nullptr;
    }
    const Button* target = Target();
    return target != nullptr ? &target->GetGameObject() : nullptr;
}

} // namespace Platform
