// The shipped debug screen, opened with its desktop key and tapped through the pointer path.
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/ShippedGame.h"
#include "core/GameContext.h"
#include "core/GameViewModel.h"
#include "core/LevelsService.h"
#include "core/UserDataService.h"
#include "platform/assets/SceneFileLoader.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/di/Container.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/sdk/Clipboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiInput.h"
#include "skins/GameSkinsService.h"
#include "truck/TruckService.h"
#include "ui/DebugScreenView.h"
#include "ui/FrameTimeView.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace Quorvane;

// Keeps the copied text in memory for the test to read. With refuses set it leaves the text alone
// and returns false, which lets a test drive the failure path.
class FakeClipboard final : public Platform::IClipboard {
public:
    bool refuses = false;
    std::string text;
    bool SetText(std::string_view value) override {
        if (!refuses) {
            text = value;
        }
        return !refuses;
    }
    std::string GetText() const override { return text; }
};

class DebugScreenTest : public Testing::ShippedGame {
protected:
    // The backend points at a member of this fixture, so it is taken away before that member is
    // destroyed. GoogleTest runs the destructor even when SetUp stopped at a failed assertion.
    ~DebugScreenTest() override { Platform::Clipboard::SetBackend(nullptr); }

    void SetUp() override {
        // The base goes first because the lines below use the host. The identifier is the text the
        // copy test expects, and the keyboard is declared present because Open works through F1.
        ShippedGame::SetUp();
        host->Sdk().SetAdvertisingId("6f1c2d3e-0000-4000-8000-000000000001");
        Platform::Keyboard::SetPresent(true);
        Platform::Clipboard::SetBackend(&clipboard);
        game = &host->Context().GetContainer()->Resolve<GameViewModel>();
        userData = &host->Context().GetContainer()->Resolve<Services::UserDataService>();
        menu = Find("Canvas/Debug/Menu");
        ASSERT_NE(menu, nullptr);
        view = menu->GetComponent<DebugScreenView>();
        ASSERT_NE(view, nullptr);
    }

    // Rounds to the nearest frame. At 60 frames a second 2.9 s is 174 frames; without the added
    // half, a quotient of 173.99 would be cut to 173.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / options.frameTime + 0.5f)); }
    // F1 toggles, so call this with the menu hidden; on an open menu it would close it and fail
    // here. Tests that look up generated buttons call it first, as the view has built them once it
    // returns.
    void Open() {
        Press(Platform::Keyboard::Key::F1);
        ASSERT_TRUE(menu->ActiveSelf()) << "F1 opens the debug screen";
        Step();
        ASSERT_TRUE(view->Built());
    }

    // The shown children of a root the menu filled.
    std::vector<Platform::GameObject*> Shown(const std::string& root) {
        // Inactive children are left out, so counts match what a player sees. The order is that of
        // the children, which tests rely on when they pick a button by index.
        std::vector<Platform::GameObject*> shown;
        for (Platform::Transform* child : Find(root)->GetTransform().Children()) {
            if (child->GetGameObject().ActiveSelf()) {
                shown.push_back(&child->GetGameObject());
            }
        }
        return shown;
    }
    static std::string Label(const Platform::GameObject& button) {
        return button.GetComponentInChildren<Platform::Text>()->GetText();
    }
    // A press and release at the object's centre, as a person taps; fails when something else is on top.
    void Tap(const Platform::GameObject& target) {
        // The rectangle is in canvas space and input works in screen points, hence the conversion.
        // The ray may land on something inside the target, such as its label, so a descendant
        // counts as a hit.
        const Platform::Rect area = target.GetComponent<Platform::RectTransform>()->WorldRect();
        const Platform::Vector2 at =
            target.GetComponentInParent<Platform::Canvas>()->CanvasToScreen(area.Center());
        const Platform::GameObject* hit = Platform::UiInput::Raycast(at);
        ASSERT_TRUE(hit != nullptr && hit->GetTransform().IsChildOf(target.GetTransform()))
            << target.Name() << " is not on top at its centre";
        // Press and release get a frame each, so the UI meets them as two separate events. The
        // second Step lets the click take effect before the caller checks it.
        Platform::Input::PointerDown(at);
        Step();
        Platform::Input::PointerUp(at);
        Step();
    }
    // Tests read the feedback's visibility from its group's alpha: 1 is shown, 0 is gone.
    float FeedbackAlpha() {
        return Find("Canvas/Debug/Menu/Copied")->GetComponent<Platform::CanvasGroup>()->Alpha();
    }

    FakeClipboard clipboard;
    GameViewModel* game = nullptr;
    Services::UserDataService* userData = nullptr;
    Platform::GameObject* menu = nullptr;
    DebugScreenView* view = nullptr;
};

TEST_F(DebugScreenTest, F1AndTheBackquoteOpenAndCloseItAndTypingIntoItsFieldDoesNot) {
    EXPECT_FALSE(menu->ActiveSelf()) << "hidden until asked for";
    // Opened with one key and closed with the other, which shows that both act on the same state.
    Press(Platform::Keyboard::Key::Backquote);
    EXPECT_TRUE(menu->ActiveSelf());
    Press(Platform::Keyboard::Key::F1);
    EXPECT_FALSE(menu->ActiveSelf()) << "the same key closes it";
    Open();
    // The focus decides where the key goes: a Backquote that still acted as a command would close
    // the open menu.
    Find("Canvas/Debug/Menu/LevelField")->GetComponent<Platform::InputField>()->Focus();
    Press(Platform::Keyboard::Key::Backquote);
    EXPECT_TRUE(menu->ActiveSelf()) << "a key typed into the level field is text, not a command";
}

TEST_F(DebugScreenTest, HoldingThreeFingersForThreeSecondsOpensIt) {
    Platform::Keyboard::SetPresent(false); // a phone
    for (int finger = 0; finger < 3; ++finger) {
        // The fingers land at x 100, 300 and 500 and stay down. Checking at 2.9 and 3.1 seconds
        // leaves a tenth on either side of the limit, so a frame of rounding cannot decide the
        // result.
        Platform::Input::BeginTouch(finger, Platform::Vector2(100.0f + 200.0f * finger, 300.0f));
    }
    StepSeconds(2.9f);
    EXPECT_FALSE(menu->ActiveSelf()) << "not yet";
    StepSeconds(0.2f);
    EXPECT_TRUE(menu->ActiveSelf());
}

// The time-scale slider sets the game's time scale and shows it, the tutorial toggle follows the
// hint whoever switches it, and the frame-time readout counts real frames.
TEST_F(DebugScreenTest, TheTimeScaleSliderTheTutorialToggleAndTheFrameTimeReadout) {
    Open();
    auto* slider = Find("Canvas/Debug/Menu/TimeScale")->GetComponent<Platform::Slider>();
    // Moving the slider must take effect at once, so no frame is stepped here. The opposite
    // direction is checked after a Step.
    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 0.5f);
    EXPECT_EQ(Label(*Find("Canvas/Debug/Menu/TimeScaleValue")), "0.5");
    Platform::Time::SetTimeScale(1.5f);
    Step();
    EXPECT_FLOAT_EQ(slider->Value(), 1.5f) << "the slider shows a scale set elsewhere";
    // Back to normal speed, since the scale is static state that would outlast this check.
    Platform::Time::SetTimeScale(1.0f);

    auto* shown = Find("Canvas/Debug/Menu/TutorialShown")->GetComponent<Platform::Toggle>();
    Platform::GameObject* hint = Find("Canvas/Tutorial");
    // The hint is switched directly and in both directions, so the toggle has to pick up a change
    // it did not cause.
    for (const bool on : {true, false}) {
        hint->SetActive(on);
        Step();
        EXPECT_EQ(shown->IsOn(), on);
    }

    const auto* readout = Find("Canvas/Debug/Menu/FrameTime")->GetComponent<Platform::Text>();
    // A little over half a second, so at least one full window is measured wherever the previous
    // one ended.
    StepSeconds(0.6f);
    EXPECT_EQ(readout->GetText(), "16.7 ms  max 16.7 ms  60 fps") << "the frames of the last half second";
    auto* frames = readout->GetGameObject().GetComponent<FrameTimeView>();
    // Switching the object off and on starts a fresh window for the hand-fed frames below. No Step
    // runs from here on, as its frame would be counted too.
    readout->GetGameObject().SetActive(false);
    readout->GetGameObject().SetActive(true); // starts counting again
    for (const float seconds : {0.1f, 0.1f, 0.1f, 0.1f}) {
        // Four frames make 0.4 s, short of the half second, so the old text stays. The fifth
        // brings it to 0.7 s over five frames: 0.7 / 5 is 140 ms on average, the longest is 300
        // ms, and 5 / 0.7 is about 7 fps.
        frames->AddFrame(seconds);
    }
    EXPECT_EQ(readout->GetText(), "16.7 ms  max 16.7 ms  60 fps") << "until half a second is full";
    frames->AddFrame(0.3f);
    EXPECT_EQ(readout->GetText(), "140.0 ms  max 300.0 ms  7 fps") << "a hitch shows as the longest frame";
}

TEST_F(DebugScreenTest, ALevelButtonPerLevelLabelledFromOneStartsItsLevelAndHidesTheMenu) {
    Open();
    const std::vector<Platform::GameObject*> buttons = Shown("Canvas/Debug/Menu/Levels");
    ASSERT_EQ(buttons.size(), 30u) << "one per level of the list";
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(Label(*buttons[i]), std::to_string(i + 1));
    }
    // Index 2 carries the label 3 and must start "Level3", so a shift by one between labels and
    // list would show here.
    Tap(*buttons[2]);
    EXPECT_EQ(game->SelectedLevel(), "Level3");
    EXPECT_FALSE(menu->ActiveSelf()) << "a choice hides the menu";

    // A menu that added its buttons again on the second opening would show 60.
    Open();
    EXPECT_EQ(Shown("Canvas/Debug/Menu/Levels").size(), 30u) << "built once, not again on every opening";
}

// The menu lays its copies out in rows inside their roots: no button covers another, also when a
// longer level list makes the level buttons smaller.
class DebugLayoutTest : public DebugScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(DebugLayoutTest, NoTwoButtonsOverlapAndEveryLevelButtonIsInsideItsRow) {
    std::vector<std::string> levels;
    for (int i = 1; i <= GetParam(); ++i) {
        // Names repeat after ten, so the eleventh entry is "Level1" again and a list of sixty
        // still names only Level1 to Level10.
        levels.push_back("Level" + std::to_string((i - 1) % 10 + 1));
    }
    // Set before the first opening, because the menu builds its buttons once.
    host->Context().GetContainer()->Resolve<Services::LevelsService>().SetLevels(levels);
    Open();
    ASSERT_EQ(Shown("Canvas/Debug/Menu/Levels").size(), static_cast<std::size_t>(GetParam()));
    const Platform::Rect row =
        Find("Canvas/Debug/Menu/Levels")->GetComponent<Platform::RectTransform>()->WorldRect();
    std::vector<Platform::Button*> buttons;
    // Gathered from the menu as a whole, so a level button that runs into another section is
    // caught as well.
    menu->GetComponentsInChildren(buttons);
    std::vector<std::pair<std::string, Platform::Rect>> areas;
    for (const Platform::Button* button : buttons) {
        const Platform::GameObject& object = button->GetGameObject();
        const Platform::Rect area = object.GetComponent<Platform::RectTransform>()->WorldRect();
        // The parent's name tells level buttons from the others, which have no row to stay inside.
        // The 0.01 margin absorbs float rounding.
        if (object.GetTransform().Parent()->GetGameObject().Name() == "Levels") {
            EXPECT_GE(area.min.x, row.min.x - 0.01f) << Label(object);
            EXPECT_GE(area.min.y, row.min.y - 0.01f) << Label(object);
            EXPECT_LE(area.Max().x, row.Max().x + 0.01f) << Label(object);
            EXPECT_LE(area.Max().y, row.Max().y + 0.01f) << Label(object);
        }
        // A button is compared with those before it and added to the list afterwards, so each pair
        // is tested once and no button meets itself.
        for (const auto& [name, other] : areas) {
            // Two rectangles are clear of each other when one ends before the other starts on
            // either axis. Neighbours may touch: an edge at 100.005 beside one at 100 still
            // passes.
            const bool apart = area.Max().x <= other.min.x + 0.01f || other.Max().x <= area.min.x + 0.01f ||
                               area.Max().y <= other.min.y + 0.01f || other.Max().y <= area.min.y + 0.01f;
            EXPECT_TRUE(apart) << object.Name() << " \"" << Label(object) << "\" covers " << name;
        }
        areas.emplace_back(object.Name() + " \"" + Label(object) + "\"", area);
    }
}

// A short list, the shipped count of thirty, and twice that.
INSTANTIATE_TEST_SUITE_P(LevelCounts, DebugLayoutTest, ::testing::Values(3, 30, 60));

// A text and the index it must give. The name becomes part of the test's name, so it has to be
// unique and made of letters, digits or underscores.
struct TypedCase {
    const char* name;
    const char* text;
    int index;
};

// GoogleTest finds this through argument-dependent lookup, so a failure prints the case's name
// instead of the struct's bytes.
void PrintTo(const TypedCase& typed, std::ostream* out) {
    *out << typed.name;
}

class TypedLevelTest : public DebugScreenTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedLevelTest, TheTypedTextNamesTheLevelIndex) {
    Open();
    Find("Canvas/Debug/Menu/LevelField")->GetComponent<Platform::InputField>()->SetText(GetParam().text);
    // Reads the index without starting a level, so values outside the list can be checked too: -2
    // and 999999 come back as typed, not clamped.
    EXPECT_EQ(view->SelectedLevelIndex(), GetParam().index);
}

// Whole decimal numbers are 0-based indices; any other text starts _showLevels + 1 (21).
INSTANTIATE_TEST_SUITE_P(Texts, TypedLevelTest,
                         ::testing::Values(TypedCase{"Zero", "0", 0}, TypedCase{"Four", "4", 4},
                                           TypedCase{"Negative", "-2", -2}, TypedCase{"Empty", "", 21},
                                           TypedCase{"Word", "abc", 21}, TypedCase{"TrailingText", "3x", 21},
                                           TypedCase{"Spaces", " 4", 21}, TypedCase{"Decimal", "2.5", 21},
                                           TypedCase{"TooLarge", "999999", 999999}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DebugScreenTest, ATypedIndexStartsThatLevelAndTextThatIsNoNumberStartsTheFallbackIndex) {
    Open();
    auto* field = Find("Canvas/Debug/Menu/LevelField")->GetComponent<Platform::InputField>();
    field->SetText("4");
    Tap(*Find("Canvas/Debug/Menu/PlayTyped"));
    EXPECT_EQ(game->SelectedLevel(), "Level5") << "0-based, unlike the buttons' labels";
    EXPECT_FALSE(menu->ActiveSelf());

    Open();
    field->SetText("four");
    Tap(*Find("Canvas/Debug/Menu/PlayTyped"));
    // Index 21 of thirty levels is the twenty-second.
    EXPECT_EQ(game->SelectedLevel(), "Level22");

    Open();
    // Emptied first so that typing 7 leaves exactly "7". Any text left in front of it, such as
    // "four", would turn this into the fallback case.
    field->SetText("");
    Tap(field->GetGameObject());
    ASSERT_TRUE(field->IsFocused()) << "a tap puts the typing into the field";
    field->TypeText("7");
    // Submit does not touch the play button, so this covers the second way to start a typed level.
    field->Submit(); // Enter
    EXPECT_EQ(game->SelectedLevel(), "Level8") << "Enter plays the typed index";
    EXPECT_FALSE(menu->ActiveSelf());
}

TEST_F(DebugScreenTest, CopyingTheIdentifierShowsTheFeedbackForOneSecondOfGameTime) {
    Open();
    const Platform::GameObject& idfa = *Find("Canvas/Debug/Menu/Idfa");
    EXPECT_EQ(Label(idfa), "6f1c2d3e-0000-4000-8000-000000000001");
    EXPECT_EQ(FeedbackAlpha(), 0.0f);
    Tap(idfa);
    EXPECT_EQ(clipboard.text, "6f1c2d3e-0000-4000-8000-000000000001");
    EXPECT_EQ(FeedbackAlpha(), 1.0f);
    StepSeconds(0.8f); // 0.83 s since the click (the tap's release frame counts)
    EXPECT_EQ(FeedbackAlpha(), 1.0f);
    StepSeconds(0.2f);
    EXPECT_EQ(FeedbackAlpha(), 0.0f) << "gone after a second";

    // A second click shows a full second of its own, counted in game time: a slowed game shows it longer.
    Tap(idfa);
    // Half of the first click's second is used up before the second click. At 0.8 s after that
    // click the first second is long over, so the feedback can only still show if the count was
    // restarted.
    StepSeconds(0.5f);
    Tap(idfa);
    StepSeconds(0.8f);
    EXPECT_EQ(FeedbackAlpha(), 1.0f) << "the first click's second does not cut the second one short";
    // At half speed 0.3 s of frames is 0.15 s of game time, about 0.95 s in all and still shown;
    // in unscaled time it would be 1.1 s and gone. The next 0.2 s adds 0.1 and passes the full
    // second.
    Platform::Time::SetTimeScale(0.5f);
    StepSeconds(0.3f);
    EXPECT_EQ(FeedbackAlpha(), 1.0f);
    StepSeconds(0.2f);
    EXPECT_EQ(FeedbackAlpha(), 0.0f);
    Platform::Time::SetTimeScale(1.0f);
}

TEST_F(DebugScreenTest, ACopyTheClipboardRefusesSaysSo) {
    // SetText now returns false, and the label that otherwise confirms a copy has to carry the
    // failure message.
    clipboard.refuses = true;
    Open();
    Tap(*Find("Canvas/Debug/Menu/Idfa"));
    EXPECT_EQ(Label(*Find("Canvas/Debug/Menu/Copied")), "No clipboard to copy to");
}

TEST_F(DebugScreenTest, APresetButtonAppliesItsBaitDistanceToTheTruck) {
    Open();
    const std::vector<Platform::GameObject*> presets = Shown("Canvas/Debug/Menu/Presets");
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_EQ(Label(*presets[1]), "Twitchy");
    auto& truck = host->Context().GetContainer()->Resolve<Services::TruckService::Settings>();
    // Read before a preset is applied, so the last check compares with the shipped value and not
    // with a number written into the test.
    const float before = truck.BaitDistance();
    Tap(*presets[1]);
    EXPECT_EQ(truck.BaitDistance(), 3.0f);
    // Choosing a preset hides the menu, so it is opened again for the next tap.
    Open();
    Tap(*Shown("Canvas/Debug/Menu/Presets")[0]);
    EXPECT_EQ(truck.BaitDistance(), before) << "the default preset puts it back";
}

TEST_F(DebugScreenTest, ASkinButtonPerSkinDressesTheWorldInItAndTheChoiceStays) {
    Open();
    const std::vector<Platform::GameObject*> skins = Shown("Canvas/Debug/Menu/Skins");
    auto& service = host->Context().GetContainer()->Resolve<Services::GameSkinsService>();
    ASSERT_EQ(static_cast<int>(skins.size()), service.SkinsCount());
    // Index 2 is tapped below, so fewer than three skins must stop the test here.
    ASSERT_GE(skins.size(), 3u);
    const std::vector<std::string> names = service.GetSettings()->Skins();
    for (std::size_t i = 0; i < skins.size(); ++i) {
        EXPECT_EQ(Label(*skins[i]), names[i]);
    }
    Tap(*skins[2]);
    ASSERT_NE(service.Skin(), nullptr);
    EXPECT_EQ(service.Skin()->Name(), names[2]);
    EXPECT_FALSE(Find("Canvas/Debug/Menu")->ActiveSelf()) << "a choice hides the menu";
    // Half a second of frames gives anything that might set the skin again the chance to do so.
    StepSeconds(0.5f);
    EXPECT_EQ(service.Skin()->Name(), names[2]);
}

TEST_F(DebugScreenTest, TheSoundsListHoldsEveryClipAndPlayPlaysTheChosenOne) {
    Open();
    auto* dropdown = Find("Canvas/Debug/Menu/Sound")->GetComponent<Platform::Dropdown>();
    ASSERT_NE(dropdown, nullptr);
    std::vector<std::string> shipped;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(QUORVANE_ASSETS_DIR) / "audio")) {
        if (entry.path().extension() == ".wav") {
            shipped.push_back(entry.path().stem().string());
        }
    }
    std::vector<std::string> listed = dropdown->Options();
    // A directory is read in no fixed order, so both lists are sorted before comparing. The
    // expected names come from the asset folder itself, so a new clip missing from the dropdown
    // fails here.
    std::sort(shipped.begin(), shipped.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, shipped) << "every clip can be heard from here";
    for (const std::string& name : dropdown->Options()) {
        EXPECT_NE(Platform::Audio::Clip("audio/" + name + ".wav"), nullptr) << name;
    }

    // The index must come from the dropdown's own order, not from the sorted copy above.
    const auto& options = dropdown->Options();
    const auto explosion = std::find(options.begin(), options.end(), "explosion");
    ASSERT_NE(explosion, options.end());
    dropdown->SetValue(static_cast<int>(explosion - options.begin()));
    Platform::AudioMixer* mixer = Platform::Audio::Mixer();
    ASSERT_NE(mixer, nullptr);
    Tap(*Find("Canvas/Debug/Menu/PlaySound"));
    // Other sounds may be playing too, so the total alone proves nothing. Stopping the explosion
    // must lower it by one, say from 3 voices to 2; had it never started, the count would stay at
    // 3.
    const int playing = mixer->ActiveVoices();
    mixer->StopClip(*Platform::Audio::Clip("audio/explosion.wav"));
    EXPECT_EQ(mixer->ActiveVoices(), playing - 1) << "the explosion was playing";
}

TEST_F(DebugScreenTest, ResettingTheProgressAsksFirstAndOnlyTheConfirmationResets) {
    // Any level but 0 will do, so that a reset can be told from no change.
    userData->SetCurrentLevel(4);
    Open();
    Tap(*Find("Canvas/Debug/Menu/ResetProgress"));
    EXPECT_EQ(userData->CurrentLevel(), 4) << "a single tap only asks";
    // Cancelling must keep the level and close the question, so the reset that follows has to ask
    // again.
    Tap(*Find("Canvas/Debug/Menu/ConfirmReset/Cancel"));
    EXPECT_EQ(userData->CurrentLevel(), 4);
    EXPECT_FALSE(Find("Canvas/Debug/Menu/ConfirmReset")->ActiveSelf());
    Tap(*Find("Canvas/Debug/Menu/ResetProgress"));
    Tap(*Find("Canvas/Debug/Menu/ConfirmReset/Reset"));
    EXPECT_EQ(userData->CurrentLevel(), 0);
    EXPECT_FALSE(menu->ActiveSelf());
}

TEST_F(DebugScreenTest, TheHapticsBenchListsTheLibrarysPatternsAndPlaysNothingWhileHapticsAreOff) {
    Open();
    const auto& options = Find("Canvas/Debug/Menu/Fallback")->GetComponent<Platform::Dropdown>()->Options();
    // Indices 0 to 8 are the patterns, 9 is "None" and 10 the wrong option.
    ASSERT_EQ(options.size(), 11u) << "nine patterns, the library's none, the wrong option";
    EXPECT_EQ(options.front(), "Selection");
    EXPECT_EQ(options[9], "None");
    EXPECT_EQ(options.back(), DebugScreenView::WrongOption);
    const std::vector<Platform::GameObject*> entries = Shown("Canvas/Debug/Menu/Vibrations");
    ASSERT_EQ(entries.size(), 3u);

    // Compared as a difference, since something may have played before. The same entry is tapped
    // again once haptics are off, and the count must then stay at before + 1.
    const std::uint64_t before = host->Haptics().PlayCount();
    Tap(*entries[0]);
    EXPECT_EQ(host->Haptics().PlayCount(), before + 1);
    Tap(*Find("Canvas/Debug/Menu/HapticsSwitch"));
    EXPECT_FALSE(userData->HapticEnabled()) << "the switch saves the player's setting";
    // One frame for the pause screen's toggle to take up the changed setting.
    Step();
    EXPECT_FALSE(Find("Canvas/Screens/PauseScreen/Vibration")->GetComponent<Platform::Toggle>()->IsOn())
        << "the pause screen's switch shows the same setting";
    Tap(*entries[0]);
    EXPECT_EQ(host->Haptics().PlayCount(), before + 1);
}

} // namespace
