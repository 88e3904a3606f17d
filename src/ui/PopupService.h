#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Quorvane {
class PopupView;
}

namespace Quorvane::Services {

// The in-run popups of the main scene, hidden until asked for. A popup the designer left out is
// skipped silently.
class PopupService final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    void ShowHighSpeed();
    void ShowLowSpeed();
    void ShowNiceKill();

protected:
    void Awake() override;

private:
    static void Show(const Platform::Ref<PopupView>& popup);

    Platform::Ref<PopupView> _highSpeed;
    Platform::Ref<PopupView> _lowSpeed;
    Platform::Ref<PopupView> _niceKill;
};

} // namespace Quorvane::Services
