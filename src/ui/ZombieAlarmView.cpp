/*
 * Keeps the Animator handed to OnStart and drives it from Show, which does nothing while that
 * reference is empty.
 */
#include "ui/ZombieAlarmView.h"

#include "platform/core/GameObject.h"

namespace Quorvane {

void ZombieAlarmView::OnStart(Platform::Animator& instance) {
    _instance = &instance;
    instance.GetGameObject().SetActive(false);
}

void ZombieAlarmView::Show(bool show) {
    Platform::Animator* alarm = _instance.Get();
    if (alarm == nullptr) {
        return;
    }
    if (!show) {
        // Only fires the trigger; the object is not deactivated here.
        alarm->SetTrigger("End");
        return;
    }
    Platform::GameObject& object = alarm->GetGameObject();
    if (!object.ActiveSelf()) {
        object.SetActive(true);
    }
}

} // namespace Quorvane
