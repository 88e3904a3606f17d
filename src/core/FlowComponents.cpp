/*
 * Connects the names used in data to the C++ types and methods of the game flow and its screens.
 * Components go into the registry passed in, while the state behaviour and the callable methods go
 * into registries shared by the whole program. The names are plain strings that the compiler
 * cannot check against the types beside them, so a class can be renamed in code while its string
 * stays as the data has it.
 */
#include "core/FlowComponents.h"

#include "core/LoadSelectedLevel.h"
#include "finish/FinishController.h"
#include "platform/anim/StateBehaviourRegistry.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/ui/MethodRegistry.h"
#include "ui/CurrentChunkView.h"
#include "ui/CurrentLevelView.h"
#include "ui/DebugLevelButtonView.h"
#include "ui/DebugScreenView.h"
#include "ui/DebugSkinButtonView.h"
#include "ui/DebugVibrationView.h"
#include "ui/FrameTimeView.h"
#include "ui/GameView.h"
#include "ui/HapticEnabler.h"
#include "ui/LevelProgressView.h"
#include "ui/LoseScreenView.h"
#include "ui/LoseTimerView.h"
#include "ui/MovementPresetButtonView.h"
#include "ui/PauseScreenView.h"
#include "ui/PizzaCountView.h"
#include "ui/PopupService.h"
#include "ui/PopupView.h"
#include "ui/ScreenOperations.h"
#include "ui/ScreenTween.h"
#include "ui/SettingsPresetService.h"
#include "ui/ShowInterstitial.h"
#include "ui/SliderTextView.h"
#include "ui/SpatialService.h"
#include "ui/StartScreenView.h"
#include "ui/SteeringHintView.h"
#include "ui/SyncToggleWithGO.h"
#include "ui/TimeScaleView.h"
#include "ui/TruckSpeedView.h"
#include "ui/TutorialView.h"
#include "ui/WinScreenView.h"
#include "ui/ZombieAlarmView.h"

namespace Quorvane {

// A new component needs both its include above and a line here. Types from the Services namespace
// are entered without that prefix, so PopupService and PopupView share one flat set of names and
// two types with the same short name would collide.
void RegisterFlowComponents(Platform::ComponentRegistry& registry) {
    registry.Register<LoadSelectedLevel>("LoadSelectedLevel");
    registry.Register<FinishController>("FinishController");
    registry.Register<GameView>("GameView");
    registry.Register<StartScreenView>("StartScreenView");
    registry.Register<WinScreenView>("WinScreenView");
    registry.Register<LoseScreenView>("LoseScreenView");
    registry.Register<PauseScreenView>("PauseScreenView");
    registry.Register<TutorialView>("TutorialView");
    registry.Register<Services::PopupService>("PopupService");
    registry.Register<PopupView>("PopupView");
    registry.Register<ShowInterstitial>("ShowInterstitial");
    registry.Register<CurrentLevelView>("CurrentLevelView");
    registry.Register<LevelProgressView>("LevelProgressView");
    registry.Register<CurrentChunkView>("CurrentChunkView");
    registry.Register<PizzaCountView>("PizzaCountView");
    registry.Register<LoseTimerView>("LoseTimerView");
    registry.Register<Services::SpatialService>("SpatialService");
    registry.Register<ZombieAlarmView>("ZombieAlarmView");
    registry.Register<TruckSpeedView>("TruckSpeedView");
    registry.Register<SteeringHintView>("SteeringHintView");
    registry.Register<TimeScaleView>("TimeScaleView");
    registry.Register<Services::SettingsPresetService>("SettingsPresetService");
    registry.Register<DebugScreenView>("DebugScreenView");
    registry.Register<DebugLevelButtonView>("DebugLevelButtonView");
    registry.Register<MovementPresetButtonView>("MovementPresetButtonView");
    registry.Register<DebugSkinButtonView>("DebugSkinButtonView");
    registry.Register<DebugVibrationView>("DebugVibrationView");
    registry.Register<HapticEnabler>("HapticEnabler");
    registry.Register<SliderTextView>("SliderTextView");
    registry.Register<SyncToggleWithGO>("SyncToggleWithGO");
    registry.Register<FrameTimeView>("FrameTimeView");
    // ScreenTween is a state behaviour, not a component, so it goes to its own registry and the
    // one passed in does not learn of it.
    Platform::StateBehaviourRegistry::Register<ScreenTween>("ScreenTween");
    // This and the line below write to the global method registry whichever component registry was
    // passed, so a second call with another registry would repeat these entries.
    RegisterScreenOperations(Platform::MethodRegistry::Global());
    // The compiler checks the method pointer but not the string: if SetScale is renamed in C++,
    // "SetScale" has to stay for data that calls it by that name.
    Platform::MethodRegistry::Global().Register<TimeScaleView>("SetScale", &TimeScaleView::SetScale);
}

} // namespace Quorvane
