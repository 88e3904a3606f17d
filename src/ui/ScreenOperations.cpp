/*
 * Fills a registry with methods of the screens, services and controllers, each under its class and
 * a text name, so that they can be called by name. The registration holds no object, only a
 * pointer to a member function, so the instance has to be supplied when a call is made.
 */
#include "ui/ScreenOperations.h"

#include "core/PauseService.h"
#include "platform/ui/MethodRegistry.h"
#include "truck/TruckController.h"
#include "ui/DebugScreenView.h"
#include "ui/GameView.h"
#include "ui/LoseScreenView.h"
#include "ui/PauseScreenView.h"
#include "ui/PopupService.h"
#include "ui/PopupView.h"
#include "ui/StartScreenView.h"
#include "ui/WinScreenView.h"

#include <string>

namespace Quorvane {

void RegisterScreenOperations(Platform::MethodRegistry& registry) {
    // The class is part of each entry: "StartLevel" is registered for the start, win and lose
    // screens, and each leads to that screen's own method. The names are plain strings, so
    // renaming a method in C++ does not change the name it is found by.
    registry.Register<StartScreenView>("StartLevel", &StartScreenView::StartLevel);
    registry.Register<StartScreenView>("StartTestLevel", &StartScreenView::StartTestLevel);
    registry.Register<StartScreenView>("DropProgress", &StartScreenView::DropProgress);
    registry.Register<WinScreenView>("StartLevel", &WinScreenView::StartLevel);
    registry.Register<WinScreenView>("StartTestLevel", &WinScreenView::StartTestLevel);
    registry.Register<LoseScreenView>("StartLevel", &LoseScreenView::StartLevel);
    registry.Register<LoseScreenView>("StartTestLevel", &LoseScreenView::StartTestLevel);
    registry.Register<LoseScreenView>("SkipLevel", &LoseScreenView::SkipLevel);
    // This is the screen's own Resume, which does nothing unless the game is paused, while Pause
    // below is registered directly on the service.
    registry.Register<PauseScreenView>("Resume", &PauseScreenView::Resume);
    registry.Register<PauseScreenView>("Restart", &PauseScreenView::Restart);
    registry.Register<PauseScreenView>("Home", &PauseScreenView::Home);
    registry.Register<DebugScreenView>("PlaySelectedLevel", &DebugScreenView::PlaySelectedLevel);
    registry.Register<DebugScreenView>("PlaySelectedSound", &DebugScreenView::PlaySelectedSound);
    registry.Register<DebugScreenView>("IdfaClicked", &DebugScreenView::IdfaClicked);
    registry.Register<DebugScreenView>("StartTestLevel", &DebugScreenView::StartTestLevel);
    registry.Register<DebugScreenView>("AskResetProgress", &DebugScreenView::AskResetProgress);
    registry.Register<DebugScreenView>("ConfirmResetProgress", &DebugScreenView::ConfirmResetProgress);
    registry.Register<DebugScreenView>("CancelResetProgress", &DebugScreenView::CancelResetProgress);
    registry.Register<DebugScreenView>("Hide", &DebugScreenView::Hide);
    registry.Register<Services::PauseService>("Pause", &Services::PauseService::Pause);
    registry.Register<Services::PopupService>("ShowHighSpeed", &Services::PopupService::ShowHighSpeed);
    registry.Register<Services::PopupService>("ShowLowSpeed", &Services::PopupService::ShowLowSpeed);
    registry.Register<Services::PopupService>("ShowNiceKill", &Services::PopupService::ShowNiceKill);
    // These two act on the popup they are called on, whereas the PopupService entries above pick
    // the popup through the service's references.
    registry.Register<PopupView>("Activate", &PopupView::Activate);
    registry.Register<PopupView>("Deactivate", &PopupView::Deactivate);
    registry.Register<TruckController>("ShowHighSpeedPopup", &TruckController::ShowHighSpeedPopup);
    // Both overloads share one name and differ only in their parameter, an index or a level name.
    // The casts choose between them, as the bare method name would be ambiguous.
    registry.Register<GameView>("ForceStartLevel",
                                static_cast<void (GameView::*)(int)>(&GameView::ForceStartLevel));
    registry.Register<GameView>(
        "ForceStartLevel", static_cast<void (GameView::*)(const std::string&)>(&GameView::ForceStartLevel));
}

} // namespace Quorvane
