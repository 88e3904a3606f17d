#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Platform {
class Toggle;
}

namespace Quorvane {

namespace Services {
class UserDataService;
}

// The haptics switch: its toggle shows the saved setting, and turning it saves the new one. It keeps
// showing the saved setting when something else changes it (another switch, a progress reset).
class HapticEnabler final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    // The toggle's change.
    void Enable(bool enable);

protected:
    void Start() override;
    void Update() override;

private:
    Platform::Ref<Platform::Toggle> _hapticToggle;
    Services::UserDataService* _userDataService = nullptr;
    Platform::Subscription _changed;
};

} // namespace Quorvane
