#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"

namespace Platform {

// An on/off control: a click flips it; its graphic (the checkmark) is shown only while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    ~Toggle() override;

    void Fields(FieldVisitor& v) override;

    bool IsOn() const { return _isOn; }
    // Raises OnValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* CheckGraphic() const { return _graphic.Get(); }
    void SetCheckGraphic(Graphic* graphic);

    Event<bool> OnValueChanged;

    void OnPointerClick(const PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool _isOn = true;
    Ref<Graphic> _graphic;
};

} // namespace Platform
