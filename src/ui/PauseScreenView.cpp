#include "ui/PauseScreenView.h"

#include "core/PauseService.h"
#include "platform/anim/Animator.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/di/Injector.h"

namespace Quorvane {

void PauseScreenView::Fields(Platform::FieldVisitor& v) {
    v("_animator", _animator);
}

void PauseScreenView::Inject(Platform::Injector& in) {
    in(_pauseService);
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

} // namespace Quorvane
