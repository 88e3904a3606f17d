/*
 * Hides three popups on Awake and shows one on request, with each Show method handing its
 * reference to a shared helper that skips an empty one.
 */
#include "ui/PopupService.h"

#include "platform/core/FieldVisitor.h"
#include "ui/PopupView.h"

namespace Quorvane::Services {

void PopupService::Fields(Platform::FieldVisitor& v) {
    v("_highSpeed", _highSpeed);
    v("_lowSpeed", _lowSpeed);
    v("_niceKill", _niceKill);
}

void PopupService::Awake() {
    for (PopupView* popup : {_highSpeed.Get(), _lowSpeed.Get(), _niceKill.Get()}) {
        if (popup != nullptr) {
            popup->Deactivate();
        }
    }
}

void PopupService::ShowHighSpeed() {
    Show(_highSpeed);
}

void PopupService::ShowLowSpeed() {
    Show(_lowSpeed);
}

void PopupService::ShowNiceKill() {
    Show(_niceKill);
}

// Activate ignores a popup that is already visible, so repeated requests do no harm.
void PopupService::Show(const Platform::Ref<PopupView>& popup) {
    if (PopupView* view = popup.Get()) {
        view->Activate();
    }
}

} // namespace Quorvane::Services
