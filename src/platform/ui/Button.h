#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/PersistentCallList.h"
#include "platform/ui/Selectable.h"

#include <string>

namespace Platform {

// A pressable control. A click (press and release over the button) runs Press: the runtime
// listeners of OnClick, then the calls bound in the scene file. While held its target graphic is
// tinted with the pressed colour, while inert with the disabled colour.
class Button : public Selectable,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    enum class State { Normal, Pressed, Disabled };

    Button() = default;
    ~Button() override;

    void Fields(FieldVisitor& v) override;

    // What a click does; nothing while the button is not interactable.
    void Press();

    Event<> OnClick;
    PersistentCallList& PersistentOnClick() { return _onClick; }
    const PersistentCallList& PersistentOnClick() const { return _onClick; }
    // Whether every bound call resolves; the first problem otherwise.
    bool CheckBindings(std::string& problem) const { return _onClick.Check(problem, this); }

    // The button Enter (or a pad's A) presses when no button has the focus: a screen's main action.
    bool Primary() const { return _primary; }
    void SetPrimary(bool primary) { _primary = primary; }

    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    const Vector4& NormalColor() const { return _normalColor; }
    void SetNormalColor(const Vector4& color) { _normalColor = color; }
    const Vector4& PressedColor() const { return _pressedColor; }
    void SetPressedColor(const Vector4& color) { _pressedColor = color; }
    const Vector4& DisabledColor() const { return _disabledColor; }
    void SetDisabledColor(const Vector4& color) { _disabledColor = color; }
    State CurrentState() const;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDisable() override;
    // The interactable state may change under the button (a canvas group): keep the tint current.
    void LateUpdate() override;

private:
    void ApplyTint();

    Ref<Graphic> _targetGraphic;
    Vector4 _normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 _pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Vector4 _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    PersistentCallList _onClick;
    bool _primary = false;
    int _pointersDown = 0;
};

} // namespace Platform
