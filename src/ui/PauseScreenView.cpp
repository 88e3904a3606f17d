#include "ui/PauseScreenView.h"

#include "core/GameViewModel.h"
#include "core/PauseService.h"
#include "platform/anim/Animator.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/di/Injector.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/InputField.h"

namespace Quorvane {

void PauseScreenView::Fields(Platform::FieldVisitor& v) {
    v("_animator", _animator);
}

void PauseScreenView::Inject(Platform::Injector& in) {
    in(_pauseService, _gameViewModel);
}

void PauseScreenView::Start() {
    if (_pauseService == nullptr) {
        Platform::Log::ErrorFormat("PauseScreenView on '{}' was not injected; it never shows", Name());
        return;
    }
    _pausedSubscription = _pauseService->Paused.Subscribe([this](bool paused) {
        if (Platform::Animator* animator = _animator.Get()) {
            animator->SetTrigger(paused ? "Show" : "Hide");
        }
    });
}

void PauseScreenView::Resume() {
    // A second tap while the screen hides must not restore a stale time scale.
    if (_pauseService != nullptr && _pauseService->IsPaused()) {
        _pauseService->Resume();
    }
}

void PauseScreenView::Restart() {
    if (_pauseService == nullptr || !_pauseService->IsPaused() || _gameViewModel == nullptr) {
        return;
    }
    // The start leaves the pause itself, with the time scale from before it.
    _gameViewModel->StartCurrentLevel();
}

void PauseScreenView::Home() {
    if (_pauseService == nullptr || !_pauseService->IsPaused() || _gameViewModel == nullptr) {
        return;
    }
    _gameViewModel->ReturnHome();
}

void PauseScreenView::TogglePause() {
    if (_pauseService == nullptr) {
        return;
    }
    if (_pauseService->IsPaused()) {
        _pauseService->Resume();
    } else {
        _pauseService->Pause(); // refused outside a running level
    }
}

void PauseScreenView::Update() {
    using Platform::Gamepad;
    using Platform::Keyboard;
    // A pad pulled out mid-run leaves the player without control: the game waits for them.
    if (Gamepad::WentAway() && _pauseService != nullptr && !_pauseService->IsPaused()) {
        _pauseService->Pause(); // refused outside a running level
    }
    if (Gamepad::WentDown(Gamepad::Button::Start)) {
        TogglePause();
    }
    if (!Keyboard::IsPresent() || Platform::InputField::Focused() != nullptr) {
        return;
    }
    if (Keyboard::WentDown(Keyboard::Key::Escape) || Keyboard::WentDown(Keyboard::Key::P)) {
        TogglePause();
    }
}

} // namespace Quorvane
