/*
 * Fills a debug menu with copies of template buttons and dropdown entries, then carries out what
 * the tester picks. Start builds the contents once from the injected services and designer fields,
 * while OnEnable refreshes the small state that may be stale on each opening. Buttons get a
 * callback to Hide, so a choice made in a copied view closes the menu owned here. Missing
 * references or services skip their own part and leave the rest working.
 */
#include "ui/DebugScreenView.h"

#include "core/GameViewModel.h"
#include "core/LevelsService.h"
#include "core/UserDataService.h"
#include "platform/assets/Instantiate.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/di/Injector.h"
#include "platform/sdk/Clipboard.h"
#include "platform/sdk/HapticPreset.h"
#include "platform/sdk/IPublishingSdk.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "skins/GameSkinsService.h"
#include "ui/DebugLevelButtonView.h"
#include "ui/DebugSkinButtonView.h"
#include "ui/DebugVibrationView.h"
#include "ui/GameView.h"
#include "ui/MovementPresetButtonView.h"
#include "ui/SettingsPresetService.h"
#include "util/Routines.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace Quorvane {

namespace {

// A decimal whole number filling the whole text; none for anything else, the empty text included.
std::optional<int> ParseIndex(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // A leading minus is accepted, but a plus sign or leading space is not. Overflow is reported
    // in `problem`, and trailing characters leave `stop` short of `end`: "-1" gives -1, while
    // "12a" gives none.
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    if (text.empty() || problem != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// A copy of the template under `parent`, switched on (templates wait switched off).
template <class T>
T& MakeCopy(const T& templ, Platform::Transform* parent) {
    T& copy = Platform::Instantiate(templ, parent);
    copy.GetGameObject().SetActive(true);
    return copy;
}

// Lays the root's active children (copies of one template) out in rows from its top left corner,
// as many to a row as its width takes; when that needs more rows than its height holds, every
// child is made smaller until they all fit (a longer level list still shows every level).
void Arrange(Platform::Transform* root) {
    const auto* area =
        root != nullptr ? root->GetGameObject().GetComponent<Platform::RectTransform>() : nullptr;
    if (area == nullptr) {
        return;
    }
    std::vector<Platform::RectTransform*> items;
    for (Platform::Transform* child : root->Children()) {
        auto* rect = child->GetGameObject().GetComponent<Platform::RectTransform>();
        // Skips the switched-off template, which sits under the same root as its copies.
        if (rect != nullptr && child->GetGameObject().ActiveSelf()) {
            items.push_back(rect);
        }
    }
    if (items.empty()) {
        return;
    }
    const Platform::Vector2 room = area->SizeDelta();
    // The first child's size stands for them all. The sizes are overwritten below, so a second
    // pass would start from already shrunk buttons; the _built guard in Start keeps the build to
    // one run.
    const Platform::Vector2 full = items.front()->SizeDelta();
    const float gap = DebugScreenView::Spacing;
    const auto columnsAt = [&](float scale) {
        // n columns need n widths and n - 1 gaps, hence the extra gap added to the room. With a
        // room of 400, a width of 92 and a gap of 8, 408 / 100 gives 4 columns, which take 392. At
        // least one column is kept, as the row count divides by this.
        return std::max(1, static_cast<int>((room.x + gap) / (full.x * scale + gap)));
    };
    const auto fits = [&](float scale) {
        const int columns = columnsAt(scale);
        // Rounds up so that a part-filled row counts: 10 items in 4 columns give 13 / 4 = 3 rows.
        const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
        // The last row has no gap below it, so one is taken off: 3 rows of height 42 take 3 * 50 -
        // 8 = 142. The half unit absorbs rounding.
        return static_cast<float>(rows) * (full.y * scale + gap) - gap <= room.y + 0.5f;
    };
    float scale = 1.0f;
    // Smaller buttons are lower and may also fit more to a row, so the columns are counted anew at
    // each step. The loop ends at the smallest scale whether or not the rows fit, and the layout
    // then goes ahead with that scale.
    while (scale > DebugScreenView::SmallestScale && !fits(scale)) {
        scale -= 0.05f;
    }
    const Platform::Vector2 size = full * scale;
    const int columns = columnsAt(scale);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        Platform::RectTransform& rect = *items[i];
        // Anchors and pivot share the top left corner, so positions count right from 0 and down as
        // negative y. In 4 columns of 92 by 42 buttons, item 5 lands in column 1, row 1, at (100,
        // -50).
        rect.SetAnchorMin({0.0f, 1.0f});
        rect.SetAnchorMax({0.0f, 1.0f});
        rect.SetPivot({0.0f, 1.0f});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(
            {static_cast<float>(column) * (size.x + gap), -static_cast<float>(row) * (size.y + gap)});
    }
}

} // namespace

void DebugScreenView::Fields(Platform::FieldVisitor& v) {
    v("_debugMenu", _debugMenu);
    v("_vibroLevelSlider", _vibroLevelSlider);
    v("_vibroFreqShiftSlider", _vibroFreqShiftSlider);
    v("_fallbackDropdown", _fallbackDropdown);
    v("_vibroRoot", _vibroRoot);
    v("_debugVibrationTemplate", _debugVibrationTemplate);
    v("_haptics", _haptics);
    v("_levelsRoot", _levelsRoot);
    v("_levelButtonTemplate", _levelButtonTemplate);
    v("_showLevels", _showLevels);
    v("_levelInputField", _levelInputField);
    v("_skinsRoot", _skinsRoot);
    v("_skinButtonTemplate", _skinButtonTemplate);
    v("_soundDropdown", _soundDropdown);
    v("_soundClips", _soundClips);
    v("_presetsRoot", _presetsRoot);
    v("_presetButtonTemplate", _presetButtonTemplate);
    v("_idfaText", _idfaText);
    v("_idfaCanvasGroup", _idfaCanvasGroup);
    v("_idfaFeedbackText", _idfaFeedbackText);
    v("_resetConfirm", _resetConfirm);
}

void DebugScreenView::Inject(Platform::Injector& in) {
    in(_gameView, _presetService, _skinsService, _levelsService, _userDataService, _sdk);
}

// Closes a confirmation left open earlier, so the reset question never greets the tester unasked,
// and rereads the identifier.
void DebugScreenView::OnEnable() {
    if (Platform::CanvasGroup* feedback = _idfaCanvasGroup.Get()) {
        feedback->SetAlpha(0.0f);
    }
    if (Platform::GameObject* confirm = _resetConfirm.Get()) {
        confirm->SetActive(false);
    }
    ShowIdentifier();
}

void DebugScreenView::ShowIdentifier() {
    Platform::Text* text = _idfaText.Get();
    if (text == nullptr || _sdk == nullptr) {
        return;
    }
    // With no identifier available the label keeps its present text. The next enable asks again,
    // so one that turns up later is still shown.
    if (const std::optional<std::string> id = _sdk->AdvertisingId()) {
        text->SetText(*id);
    }
}

void DebugScreenView::Start() {
    if (_built) {
        return;
    }
    _built = true;
    // Has to come before the haptic bench, because each bench entry reads the dropdown's current
    // value as soon as it is set up.
    BuildFallbackOptions();
    BuildHapticBench();
    BuildLevelButtons();
    BuildPresetButtons();
    BuildSkinButtons();
    BuildSoundOptions();
    // Enter in the level field plays it too.
    if (Platform::InputField* field = _levelInputField.Get()) {
        _submitted = field->OnSubmit.Subscribe([this](const std::string&) { PlaySelectedLevel(); });
    }
}

void DebugScreenView::BuildFallbackOptions() {
    Platform::Dropdown* dropdown = _fallbackDropdown.Get();
    if (dropdown == nullptr) {
        return;
    }
    // By value taken as unsigned: the library's "no preset" (-1) comes last.
    std::vector<Platform::EnumEntry> presets(std::begin(Platform::EnumInfo<Platform::HapticPreset>::entries),
                                             std::end(Platform::EnumInfo<Platform::HapticPreset>::entries));
    // The order matters beyond looks: DebugVibrationView passes the chosen position on as the
    // preset's value. As unsigned, -1 becomes 4294967295 and sorts behind the others.
    std::sort(presets.begin(), presets.end(), [](const Platform::EnumEntry& a, const Platform::EnumEntry& b) {
        return static_cast<std::uint32_t>(a.value) < static_cast<std::uint32_t>(b.value);
    });
    std::vector<std::string> options;
    for (const Platform::EnumEntry& preset : presets) {
        options.emplace_back(preset.name);
    }
    options.emplace_back(WrongOption);
    dropdown->SetOptions(std::move(options));
    // Selects the last real preset, just before WrongOption: three presets make four options, and
    // 4 - 2 = 2 is the third preset.
    dropdown->SetValue(static_cast<int>(dropdown->Options().size()) - 2);
}

void DebugScreenView::BuildHapticBench() {
    const DebugVibrationView* templ = _debugVibrationTemplate.Get();
    if (templ == nullptr) {
        return;
    }
    for (const Platform::HapticClip& clip : _haptics) {
        // Setup takes the clip by value, so each entry gets its own copy and _haptics stays
        // intact.
        MakeCopy(*templ, _vibroRoot.Get())
            .Setup(_vibroLevelSlider.Get(), _vibroFreqShiftSlider.Get(), clip, _fallbackDropdown.Get(),
                   _userDataService);
    }
    Arrange(_vibroRoot.Get());
}

void DebugScreenView::BuildLevelButtons() {
    const DebugLevelButtonView* templ = _levelButtonTemplate.Get();
    if (templ == nullptr || _levelsService == nullptr) {
        return;
    }
    for (int i = 0; i < _levelsService->Count(); ++i) {
        // The button gets the 0-based index and adds 1 for its label alone. The callback holds
        // this view's pointer, so the view must outlive any click on the copies.
        MakeCopy(*templ, _levelsRoot.Get()).Setup(_gameView, i, [this] { Hide(); });
    }
    Arrange(_levelsRoot.Get());
}

void DebugScreenView::BuildPresetButtons() {
    const MovementPresetButtonView* templ = _presetButtonTemplate.Get();
    if (templ == nullptr || _presetService == nullptr || _presetService->PresetSettings() == nullptr) {
        return;
    }
    for (const auto& preset : _presetService->PresetSettings()->MovementPresets()) {
        MakeCopy(*templ, _presetsRoot.Get()).Setup(_presetService, preset, [this] { Hide(); });
    }
    Arrange(_presetsRoot.Get());
}

void DebugScreenView::BuildSkinButtons() {
    const DebugSkinButtonView* templ = _skinButtonTemplate.Get();
    if (templ == nullptr || _skinsService == nullptr || _skinsService->GetSettings() == nullptr) {
        return;
    }
    const std::vector<std::string> names = _skinsService->GetSettings()->Skins();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The position in the settings' list is the number later passed to ChangeSkin, so the
        // names must not be sorted or filtered here.
        MakeCopy(*templ, _skinsRoot.Get()).Setup(_skinsService, static_cast<int>(i), names[i], [this] {
            Hide();
        });
    }
    Arrange(_skinsRoot.Get());
}

void DebugScreenView::BuildSoundOptions() {
    Platform::Dropdown* dropdown = _soundDropdown.Get();
    if (dropdown == nullptr) {
        return;
    }
    std::vector<std::string> names;
    for (const std::string& path : _soundClips) {
        // Shows the bare file name: "audio/horn.wav" becomes "horn". Entries keep the order of
        // _soundClips, because PlaySelectedSound uses the chosen position as an index into it.
        names.push_back(std::filesystem::path(path).stem().string());
    }
    dropdown->SetOptions(std::move(names));
    dropdown->SetValue(0);
}

void DebugScreenView::PlaySelectedSound() {
    const Platform::Dropdown* dropdown = _soundDropdown.Get();
    Platform::AudioMixer* mixer = Platform::Audio::Mixer();
    // The upper bound also covers an empty clip list, where the dropdown was still set to 0.
    if (dropdown == nullptr || mixer == nullptr || dropdown->Value() < 0 ||
        dropdown->Value() >= static_cast<int>(_soundClips.size())) {
        return;
    }
    if (const Platform::AudioClip* clip =
            Platform::Audio::Clip(_soundClips[static_cast<std::size_t>(dropdown->Value())])) {
        Platform::VoiceSettings settings;
        settings.priority = 255; // asked for by a person: nothing in the game may steal it
        mixer->Play(*clip, settings);
    }
}

int DebugScreenView::SelectedLevelIndex() const {
    const Platform::InputField* field = _levelInputField.Get();
    const std::optional<int> typed = field != nullptr ? ParseIndex(field->GetText()) : std::nullopt;
    // The typed number is returned without clamping, negatives included. With the default
    // _showLevels of 20, an empty or unreadable field gives 21.
    return typed.value_or(_showLevels + 1);
}

void DebugScreenView::PlaySelectedLevel() {
    const int index = SelectedLevelIndex();
    if (_gameView != nullptr) {
        _gameView->ForceStartLevel(index);
    }
    Hide();
}

void DebugScreenView::IdfaClicked() {
    const Platform::Text* text = _idfaText.Get();
    // A missing label and a clipboard that refuses the text both count as not copied, and both
    // give the second message.
    const bool copied = text != nullptr && Platform::Clipboard::SetText(text->GetText());
    if (Platform::Text* feedback = _idfaFeedbackText.Get()) {
        feedback->SetText(copied ? "Copied to the clipboard" : "No clipboard to copy to");
    }
    Platform::CanvasGroup* group = _idfaCanvasGroup.Get();
    if (group == nullptr) {
        return;
    }
    group->SetAlpha(1.0f);
    // A second click shows its own full second.
    if (_feedbackRoutine != Platform::RoutineId{}) {
        StopRoutine(_feedbackRoutine);
    }
    _feedbackRoutine = StartRoutine(Routines::WaitRoutine(CopiedFeedbackSeconds, [this] {
        // Forgets the finished routine so that a later click does not try to stop it.
        _feedbackRoutine = {};
        if (Platform::CanvasGroup* shown = _idfaCanvasGroup.Get()) {
            shown->SetAlpha(0.0f);
        }
    }));
}

void DebugScreenView::StartTestLevel() {
    if (_gameView != nullptr) {
        // Typing -1 in the level field hands the game view the same index.
        _gameView->ForceStartLevel(-1);
    }
    Hide();
}

void DebugScreenView::AskResetProgress() {
    if (Platform::GameObject* confirm = _resetConfirm.Get()) {
        confirm->SetActive(true);
    }
}

void DebugScreenView::ConfirmResetProgress() {
    if (_userDataService != nullptr) {
        _userDataService->ClearData();
    }
    // The question is closed and the menu hidden even when there was no service to clear.
    CancelResetProgress();
    Hide();
}

void DebugScreenView::CancelResetProgress() {
    if (Platform::GameObject* confirm = _resetConfirm.Get()) {
        confirm->SetActive(false);
    }
}

// Switches off the menu object, which is a reference of its own and need not be this view's
// object. Playing a sound or copying the identifier does not come through here, so the menu stays
// open for another try.
void DebugScreenView::Hide() {
    if (Platform::GameObject* menu = _debugMenu.Get()) {
        menu->SetActive(false);
    }
}

} // namespace Quorvane
