#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Platform {
class Animator;
}

namespace Quorvane {

class Joystick;
class Joystick2;

namespace Services {
class UserDataService;
}

// The steering hint of the first levels: hides ("Hide") at the first touch of either joystick,
// and takes itself out from the level index after LastLevelIndex on.
class TutorialView final : public Platform::Behaviour {
public:
    // Shown for level indices 0 to 5 (levels 1 to 6).
    static constexpr int LastLevelIndex = 5;

    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

protected:
    void Awake() override;
    // Checked every time: the hint lives in the main scene across levels.
    void OnEnable() override;

private:
    void Hide();

    Platform::Ref<Platform::Animator> _animator;
    Platform::Ref<Joystick> _joystick;
    Platform::Ref<Joystick2> _joystick2;
    Services::UserDataService* _userData = nullptr;
    Platform::Subscription _joystickTouched;
    Platform::Subscription _joystick2Touched;
};

} // namespace Quorvane
