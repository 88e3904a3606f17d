/*
 * Checks the HUD labels against the services they read: level number, level progress, pizza count,
 * chunk name and the lose countdown. A test builds its view on an inactive object, sets the
 * fields, wakes it through injection and activation, then changes a service and steps the world
 * before reading the text. Saved levels are indexes from 0 while labels count from 1, so index 4
 * reads "5". The countdown tests also drive the timer by hand, after the frame has been recorded.
 */
#include "core/LevelsService.h"
#include "core/StatService.h"
#include "core/TimerService.h"
#include "core/UserDataService.h"
#include "game/flow/FlowWorld.h"
#include "game/ui/UiTesting.h"
#include "platform/core/GameObject.h"
#include "platform/di/Container.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/FieldSetter.h"
#include "support/TestWorld.h"
#include "ui/CurrentChunkView.h"
#include "ui/CurrentLevelView.h"
#include "ui/LevelProgressView.h"
#include "ui/LoseTimerView.h"
#include "ui/PizzaCountView.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using Platform::GameObject;
using Quorvane::Services::TimerService;
using Testing::SetField;

// The game's services as the main scene has them (FlowTest); each test builds its label on an
// inactive object, injects it and wakes it.
class LabelsTest : public FlowTesting::FlowTest {
protected:
    // Returns the object inactive, so that fields set afterwards are in place before the views on
    // it wake. Wake() must follow.
    GameObject& Hud(const char* name) {
        GameObject& object = GameObject::Create(name);
        object.SetActive(false);
        return object;
    }
    Platform::Text& AddText(GameObject& parent, const char* name) {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        return object.AddComponent<Platform::Text>();
    }
    // Injection comes before activation, because a view may use its services as soon as it is
    // enabled.
    void Wake(GameObject& object) {
        container.InjectGameObject(object);
        object.SetActive(true);
    }
};

TEST_F(LabelsTest, TheLevelLabelFindsItsTextAndShowsThePrefixAndTheLevelNumber) {
    userData.SetCurrentLevel(2);
    GameObject& object = Hud("Level");
    Platform::Text& text = AddText(object, "Label"); // on a child: found on creation
    auto& view = object.AddComponent<Quorvane::CurrentLevelView>();
    ASSERT_TRUE(UiTesting::ReadFields(view, R"({"_prefix": "LEVEL"})"));
    Wake(object);
    world.Step();
    EXPECT_EQ(text.GetText(), "LEVEL 3");
    // The view is not woken again: the new index has to be picked up by the next frame alone.
    userData.SetCurrentLevel(9);
    world.Step();
    EXPECT_EQ(text.GetText(), "LEVEL 10");
}

TEST_F(LabelsTest, LabelsAreOnlyRewrittenWhenTheirValueChanges) {
    GameObject& object = Hud("Level");
    Platform::Text& text = AddText(object, "Label");
    // At this point "Label" is the one text under the object; "Pizzas" is added afterwards, so the
    // level view has a single text to find.
    object.AddComponent<Quorvane::CurrentLevelView>();
    Platform::Text& pizzas = AddText(object, "Pizzas");
    auto& pizzaView = object.AddComponent<Quorvane::PizzaCountView>();
    ASSERT_TRUE(SetField(pizzaView, "_currentPizzaText", &pizzas));
    Wake(object);
    world.Step();
    // The space between prefix and number is written even when no prefix is set, while the pizza
    // count has no separator. Saved index 0 shows as 1.
    ASSERT_EQ(text.GetText(), " 1");
    ASSERT_EQ(pizzas.GetText(), "0");
    // Something else writes over the labels: with the values unchanged, the views leave them.
    text.SetText("mark");
    pizzas.SetText("mark");
    world.Step(3);
    EXPECT_EQ(text.GetText(), "mark");
    EXPECT_EQ(pizzas.GetText(), "mark");
    // A real change, from 0 to 1, makes the view write again, which shows that the mark stayed
    // because the value was the same and not because the view had stopped.
    stats.AddPizza(1);
    world.Step();
    EXPECT_EQ(pizzas.GetText(), "1");
}

TEST_F(LabelsTest, TheProgressViewShowsThisAndTheNextLevelAndTheProgress) {
    userData.SetCurrentLevel(4);
    GameObject& object = Hud("Progress");
    Platform::Text& current = AddText(object, "Current");
    Platform::Text& next = AddText(object, "Next");
    GameObject& bar = GameObject::Create("Bar");
    bar.GetTransform().SetParent(&object.GetTransform(), false);
    auto& slider = bar.AddComponent<Platform::Slider>();
    // A starting value unlike the expected progress, so the check below shows that the view wrote
    // the slider.
    slider.SetValue(0.7f);
    auto& view = object.AddComponent<Quorvane::LevelProgressView>();
    ASSERT_TRUE(SetField(view, "_slider", &slider));
    ASSERT_TRUE(SetField(view, "_currentLevelText", &current));
    ASSERT_TRUE(SetField(view, "_nextLevelText", &next));
    Wake(object);
    world.Step();
    EXPECT_EQ(current.GetText(), "5");
    EXPECT_EQ(next.GetText(), "6");
    // Compared exactly, since the slider should hold the very value the service reports.
    EXPECT_EQ(slider.Value(), stats.LevelProgress());
}

// The HUD's numbers belong to the run: they change when a run starts, not when a win advances the
// saved level behind the win screen.
TEST_F(LabelsTest, TheProgressViewKeepsTheWonLevelUntilTheNextRunStarts) {
    userData.SetCurrentLevel(4);
    GameObject& object = Hud("Progress");
    Platform::Text& current = AddText(object, "Current");
    // The slider and the next-level text are left unset; the view has to work with the current
    // level's text alone.
    auto& view = object.AddComponent<Quorvane::LevelProgressView>();
    ASSERT_TRUE(SetField(view, "_currentLevelText", &current));
    Wake(object);
    game->StartCurrentLevel();
    ASSERT_TRUE(StepUntilStarted());
    ASSERT_EQ(current.GetText(), "5");

    // Winning moves the saved index from 4 to 5 at once, so from here the saved level and the
    // label differ until the next start.
    game->SetWin();
    world.Step();
    EXPECT_EQ(userData.CurrentLevel(), 5);
    EXPECT_EQ(current.GetText(), "5") << "the level just won, while the HUD fades out";
    game->StartCurrentLevel();
    world.Step();
    EXPECT_EQ(current.GetText(), "6");
}

// Saved index, how the run starts, the scene it plays; the HUD's number and the saved index then.
struct ForcedStartCase {
    const char* name;
    int savedIndex;
    // A function rather than a value, because a start may go through the overload taking a number
    // or the one taking a scene name.
    std::function<void(Quorvane::GameViewModel&)> start;
    const char* scene;
    const char* shown;
    // One less than the number in `shown` in each row, as the saved index counts from 0.
    int savedAfter;
};

TEST_F(LabelsTest, AForcedStartShowsAndSavesTheLevelItPlaysAndARetryPlaysItAgain) {
    // A round of the list has three levels, so index 4 is the second round's Level2 (4 = 3 + 1).
    // Level3 of that round is index 5 and shows "6", where the first round's Level3 is index 2 and
    // shows "3".
    const ForcedStartCase cases[] = {
        {"test level", 0, [](Quorvane::GameViewModel& g) { g.ForceStartLevel(-1); }, "Level3", "3", 2},
        {"by name", 0, [](Quorvane::GameViewModel& g) { g.ForceStartLevel("Level2"); }, "Level2", "2", 1},
        // In the saved index's round of the list: index 4 is Level2 of the second round.
        {"later round", 4, [](Quorvane::GameViewModel& g) { g.ForceStartLevel("Level3"); }, "Level3", "6", 5},
        {"the saved level", 4, [](Quorvane::GameViewModel& g) { g.ForceStartLevel("Level2"); }, "Level2", "5",
         4},
    };
    GameObject& object = Hud("Progress");
    Platform::Text& current = AddText(object, "Current");
    auto& view = object.AddComponent<Quorvane::LevelProgressView>();
    ASSERT_TRUE(SetField(view, "_currentLevelText", &current));
    Wake(object);
    for (const ForcedStartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each row, as the previous row has moved the saved index. The view and the
        // game carry on from row to row.
        userData.SetCurrentLevel(c.savedIndex);
        c.start(*game);
        ASSERT_TRUE(StepUntilStarted());
        EXPECT_EQ(game->SelectedLevel(), c.scene);
        EXPECT_EQ(current.GetText(), c.shown);
        EXPECT_EQ(userData.CurrentLevel(), c.savedAfter);

        game->SetLose(Quorvane::Services::FailReason::Collision);
        // The event reports the number the player saw, counted from 1, not the saved index.
        EXPECT_EQ(Last("level_failed").at("level"), std::stoi(c.shown));
        game->StartCurrentLevel(); // the lose screen's retry
        ASSERT_TRUE(StepUntilStarted());
        // The retry starts from the saved index, so it finds the forced level again just because
        // the forced start saved it.
        EXPECT_EQ(game->SelectedLevel(), c.scene);
        EXPECT_EQ(current.GetText(), c.shown);
    }
}

TEST_F(LabelsTest, TheChunkViewCopiesTheChunkName) {
    GameObject& object = Hud("Chunk");
    Platform::Text& text = AddText(object, "Name");
    // Text the view must overwrite; without it, a view that did nothing could pass when the chunk
    // name is empty.
    text.SetText("stale");
    auto& view = object.AddComponent<Quorvane::CurrentChunkView>();
    ASSERT_TRUE(SetField(view, "_text", &text));
    Wake(object);
    world.Step();
    EXPECT_EQ(text.GetText(), stats.CurrentChunkName());
}

// The pizza counter with its "Kill" effect; label and animator each optional.
class PizzaCountTest : public LabelsTest {
protected:
    // These stay null for a part that Build was told to leave out, so a test may use just the
    // parts it asked for.
    GameObject* object = nullptr;
    Platform::Text* text = nullptr;
    Platform::Animator* animator = nullptr;

    // Returns nothing because the ASSERT macros need a void function; a failed one ends Build but
    // not the test that called it.
    void Build(bool withText, bool withAnimator) {
        object = &Hud("Pizzas");
        auto& view = object->AddComponent<Quorvane::PizzaCountView>();
        ASSERT_TRUE(UiTesting::ReadFields(view, R"({"_prefix": "x"})"));
        if (withText) {
            text = &AddText(*object, "Count");
            ASSERT_TRUE(SetField(view, "_currentPizzaText", text));
        }
        if (withAnimator) {
            animator = &UiTesting::AddAnimator(*object, {"Kill"});
            ASSERT_TRUE(SetField(view, "_animator", animator));
        }
        Wake(*object);
        // The first frame writes the starting count. It must not count as a change, so no "Kill"
        // is due from it.
        world.Step();
    }
};

TEST_F(PizzaCountTest, EachChangeFiresKillOnceHoweverManyPizzasItTakes) {
    Build(true, true);
    EXPECT_EQ(text->GetText(), "x0");
    EXPECT_FALSE(UiTesting::TakeTrigger(*animator, "Kill")) << "no change yet";

    // Five at once are one change of the value, so one trigger is expected and not five.
    stats.AddPizza(5);
    world.Step();
    EXPECT_EQ(text->GetText(), "x5");
    EXPECT_TRUE(UiTesting::TakeTrigger(*animator, "Kill"));
    world.Step(3);
    EXPECT_FALSE(UiTesting::TakeTrigger(*animator, "Kill")) << "only on the frame of the change";

    // A falling count is a change as well: 5 - 3 leaves 2 and fires again.
    stats.RemovePizza(3);
    world.Step();
    EXPECT_EQ(text->GetText(), "x2");
    EXPECT_TRUE(UiTesting::TakeTrigger(*animator, "Kill"));
}

TEST_F(PizzaCountTest, TheLabelAndTheAnimatorAreEachOptional) {
    Build(false, true);
    stats.AddPizza(2);
    world.Step();
    EXPECT_TRUE(UiTesting::TakeTrigger(*animator, "Kill"));

    // Builds a second view beside the first, on the same stats. The count therefore goes on from
    // 2, and one more pizza gives "x3".
    Build(true, false);
    stats.AddPizza(1);
    world.Step();
    EXPECT_EQ(text->GetText(), "x3");
}

struct FormatCase {
    double seconds;
    const char* text;
};

class CountdownFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CountdownFormatTest, MinutesColonTwoDigitSeconds) {
    char buffer[32];
    // Durations count ticks of 100 ns, ten million to the second. Rounding matters for 9.9999999
    // s, which must become 99,999,999 ticks even if the product comes out slightly lower.
    const auto ticks = static_cast<std::int64_t>(std::llround(GetParam().seconds * 10'000'000.0));
    EXPECT_EQ(Quorvane::LoseTimerView::Format(TimerService::Duration(ticks), buffer, sizeof buffer),
              GetParam().text);
}

// Fractions are cut towards zero, so 9.9999999 s is still "0:09" and -0.5 s is "0:00". The sign is
// dropped: -61 s reads "1:01". Whole hours are left out: 3725 s is 1 h 2 min 5 s and reads "2:05".
INSTANTIATE_TEST_SUITE_P(LoseTimer, CountdownFormatTest,
                         ::testing::Values(FormatCase{35.0, "0:35"}, FormatCase{9.5, "0:09"},
                                           FormatCase{9.9999999, "0:09"}, FormatCase{10.0, "0:10"},
                                           FormatCase{65.0, "1:05"}, FormatCase{600.0, "10:00"},
                                           FormatCase{0.0, "0:00"}, FormatCase{-0.5, "0:00"},
                                           FormatCase{-61.0, "1:01"}, FormatCase{3725.0, "2:05"}));

// The countdown label with a ten-second warning window on a level of `seconds`.
class LoseTimerTest : public LabelsTest {
protected:
    Platform::Text* text = nullptr;
    Platform::Animator* animator = nullptr;
    // Text and "Tick" seen after each frame.
    std::vector<std::string> texts;
    // Play adds to both lists together, so entry i of each belongs to the same frame until a test
    // clears this one alone.
    std::vector<bool> ticks;

    // Leaves the first frame to the test, because what the label does on that frame is itself
    // checked.
    void Build() {
        GameObject& object = Hud("Timer");
        text = &AddText(object, "Countdown");
        text->SetText("designer text");
        animator = &UiTesting::AddAnimator(object, {"Tick"});
        auto& view = object.AddComponent<Quorvane::LoseTimerView>();
        ASSERT_TRUE(SetField(view, "_timerText", text));
        ASSERT_TRUE(SetField(view, "_animator", animator));
        ASSERT_TRUE(SetField(view, "_warningLeftTime", 10.0f));
        Wake(object);
    }
    // Counts the timer down by the frame time, as its controller does, and records the frame.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step();
            texts.push_back(text->GetText());
            ticks.push_back(UiTesting::TakeTrigger(*animator, "Tick"));
            // Comes after the recording, so the first frame after Start shows the full time: a
            // timer started at 3.0 is recorded as "0:03" before it loses its first 0.02 s.
            timer.Update(world.FrameTime());
        }
    }
};

TEST_F(LoseTimerTest, TickFiresAtEachWholeSecondInsideTheWarningWindowOnly) {
    Build();
    world.Step();
    EXPECT_EQ(text->GetText(), "") << "emptied on the first frame";

    timer.Start(12.5f);
    // 12.5 s is about 625 frames. The five extra carry the timer past zero, where the label should
    // still read "0:00".
    Play(static_cast<int>(12.5f / world.FrameTime()) + 5);
    // Where the label changed, and whether "Tick" fired on those frames.
    std::vector<std::string> changes;
    int tickCount = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i == 0 || texts[i] != texts[i - 1]) {
            // Pairs each new text with the trigger of the same frame, while tickCount below takes
            // in all frames; a tick between two changes would show up as a count above 10.
            changes.push_back(texts[i] + (ticks[i] ? " tick" : ""));
        }
        tickCount += ticks[i] ? 1 : 0;
    }
    // "0:10" covers the time down to 10.0 s, still outside the window. The ticks start with the
    // change to "0:09" and run to "0:00", ten in all.
    const std::vector<std::string> expected = {
        "0:12",      "0:11",      "0:10",      "0:09 tick", "0:08 tick", "0:07 tick", "0:06 tick",
        "0:05 tick", "0:04 tick", "0:03 tick", "0:02 tick", "0:01 tick", "0:00 tick"};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(tickCount, 10) << "once per second, never between";
}

TEST_F(LoseTimerTest, TheFirstFrameOfALevelInsideTheWindowDoesNotTick) {
    Build();
    timer.Start(5.5f); // 5 whole seconds for the first 25 frames
    Play(3);
    EXPECT_EQ(texts.front(), "0:05");
    // The window is already open, but the label had no earlier second to change from, so showing
    // "0:05" for the first time is not a tick.
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), true), 0);
}

TEST_F(LoseTimerTest, ARunWithoutATimerStartsWithAnEmptyLabel) {
    Build();
    game->StartCurrentLevel();
    ASSERT_TRUE(StepUntilStarted());
    timer.Start(6.5f);
    Play(1);
    ASSERT_EQ(text->GetText(), "0:06");
    game->SetLose(Quorvane::Services::FailReason::Slow);
    // The timer still runs down here, but a few frames of 0.02 s from 6.5 s cannot leave "0:06",
    // so the text shows that the loss did not clear it.
    Play(1);
    ASSERT_EQ(text->GetText(), "0:06") << "the lost run's time stays behind the lose screen";

    game->StartCurrentLevel(); // a level without a timer
    // A single frame is enough: the label is emptied as the new run begins, not once it has
    // started.
    Play(1);
    EXPECT_EQ(text->GetText(), "");
    ASSERT_TRUE(StepUntilStarted());
    Play(30);
    EXPECT_EQ(text->GetText(), "");

    // A timed run after it starts afresh: no "Tick" on its first frame (6 to 5 would be one).
    timer.Start(5.5f);
    // Drops what earlier frames recorded, so the count below is about the next frame alone.
    ticks.clear();
    Play(1);
    EXPECT_EQ(text->GetText(), "0:05");
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), true), 0);
}

TEST_F(LoseTimerTest, ADisarmedTimerLeavesTheLastTextAndFiresNothing) {
    Build();
    timer.Start(3.0f);
    Play(1);
    ASSERT_EQ(text->GetText(), "0:03");
    timer.Stop();
    ticks.clear();
    // 200 frames are 4 s, more than the 3 s left, so the run crosses each remaining second and
    // zero without a tick.
    Play(200); // the countdown goes on below zero, but nothing shows it
    EXPECT_EQ(text->GetText(), "0:03");
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), true), 0);
}

} // namespace
