#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/sdk/HapticClip.h"

#include <string>
#include <vector>

namespace Platform {
class CanvasGroup;
class Dropdown;
class IPublishingSdk;
class InputField;
class Slider;
class Text;
} // namespace Platform

namespace Quorvane {

class DebugLevelButtonView;
class DebugSkinButtonView;
class DebugVibrationView;
class GameView;
class MovementPresetButtonView;

namespace Services {
class GameSkinsService;
class LevelsService;
class SettingsPresetService;
class UserDataService;
} // namespace Services

// The testers' menu, built on its first frame from the game's own lists: a button per level, a
// field for any level index, a button per movement preset, the haptic test bench, the advertising
// identifier with copy to the clipboard, the test level and a progress reset that asks first.
// Every choice that starts or changes something hides the menu.
class DebugScreenView final : public Platform::Behaviour {
public:
    // What the fallback list ends with, after the library's patterns.
    static constexpr const char* WrongOption = "- wrong option -";
    // Seconds of game time the "copied" feedback shows.
    static constexpr float CopiedFeedbackSeconds = 1.0f;
    // Canvas units between the buttons the menu lays out in rows under each root (the roots hold
    // their templates, switched off, which take no place).
    static constexpr float Spacing = 8.0f;
    // Buttons shrink to fit their root down to this share of their template's size.
    static constexpr float SmallestScale = 0.4f;

    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    // Starts the typed level index (0-based); text that is not a whole number starts `_showLevels` + 1.
    // Enter in the field does the same.
    void PlaySelectedLevel();
    // The level a typed text starts.
    int SelectedLevelIndex() const;
    // Copies the identifier's text to the clipboard and shows the feedback for a second.
    void IdfaClicked();
    // Plays the clip chosen in the sounds list, so a designer can hear each one.
    void PlaySelectedSound();
    // The last level of the list, as the player's screens once offered.
    void StartTestLevel();
    // Asks for confirmation; only ConfirmResetProgress clears the saved progress.
    void AskResetProgress();
    void ConfirmResetProgress();
    void CancelResetProgress();
    void Hide();

    bool Built() const { return _built; }

protected:
    void OnEnable() override;
    void Start() override;

private:
    void BuildFallbackOptions();
    void BuildHapticBench();
    void BuildLevelButtons();
    void BuildPresetButtons();
    void BuildSkinButtons();
    void BuildSoundOptions();
    void ShowIdentifier();

    Platform::Ref<Platform::GameObject> _debugMenu;
    Platform::Ref<Platform::Slider> _vibroLevelSlider;
    Platform::Ref<Platform::Slider> _vibroFreqShiftSlider;
    Platform::Ref<Platform::Dropdown> _fallbackDropdown;
    Platform::Ref<Platform::Dropdown> _soundDropdown;
    std::vector<std::string> _soundClips; // asset paths, in the list's order
    Platform::Ref<Platform::Transform> _vibroRoot;
    Platform::Ref<DebugVibrationView> _debugVibrationTemplate;
    std::vector<Platform::HapticClip> _haptics;
    Platform::Ref<Platform::Transform> _levelsRoot;
    Platform::Ref<DebugLevelButtonView> _levelButtonTemplate;
    int _showLevels = 20;
    Platform::Ref<Platform::InputField> _levelInputField;
    Platform::Ref<Platform::Transform> _skinsRoot;
    Platform::Ref<DebugSkinButtonView> _skinButtonTemplate;
    Platform::Ref<Platform::Transform> _presetsRoot;
    Platform::Ref<MovementPresetButtonView> _presetButtonTemplate;
    Platform::Ref<Platform::Text> _idfaText;
    Platform::Ref<Platform::CanvasGroup> _idfaCanvasGroup;
    // Says whether the copy reached the clipboard.
    Platform::Ref<Platform::Text> _idfaFeedbackText;
    Platform::Ref<Platform::GameObject> _resetConfirm;

    GameView* _gameView = nullptr;
    Services::SettingsPresetService* _presetService = nullptr;
    Services::GameSkinsService* _skinsService = nullptr;
    Services::LevelsService* _levelsService = nullptr;
    Services::UserDataService* _userDataService = nullptr;
    Platform::IPublishingSdk* _sdk = nullptr;

    bool _built = false;
    Platform::Subscription _submitted;
    Platform::RoutineId _feedbackRoutine{};
};

} // namespace Quorvane
