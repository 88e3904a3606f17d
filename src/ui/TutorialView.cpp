/*
 * Shows the steering hint until the player steers. Awake subscribes to both joysticks, whose
 * touches set the animator's trigger, while OnEnable switches the object off for players past the
 * early levels.
 */
#include "ui/TutorialView.h"

#include "core/UserDataService.h"
#include "platform/anim/Animator.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/di/Injector.h"
#include "truck/Joystick.h"
#include "truck/Joystick2.h"

namespace Quorvane {

void TutorialView::Fields(Platform::FieldVisitor& v) {
    v("_animator", _animator);
    v("_joystick", _joystick);
    v("_joystick2", _joystick2);
}

void TutorialView::Inject(Platform::Injector& in) {
    in(_userData);
}

void TutorialView::Awake() {
    if (Joystick* joystick = _joystick.Get()) {
        _joystickTouched = joystick->Touched.Subscribe([this] { Hide(); });
    }
    if (Joystick2* joystick = _joystick2.Get()) {
        _joystick2Touched = joystick->Touched.Subscribe([this] { Hide(); });
    }
}

void TutorialView::OnEnable() {
    // Index 5 still shows the hint, 6 does not. Without user data the level is unknown and the
    // hint stays.
    if (_userData != nullptr && _userData->CurrentLevel() > LastLevelIndex) {
        GetGameObject().SetActive(false);
    }
}

// Only sets the trigger; the object is not deactivated here.
void TutorialView::Hide() {
    if (Platform::Animator* animator = _animator.Get()) {
        animator->SetTrigger("Hide");
    }
}

} // namespace Quorvane
