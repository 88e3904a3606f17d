/*
 * Checks a service that pauses the game by setting the time scale to 0 and later puts the old
 * scale back. Pausing works only while it is allowed, and withdrawing that permission resumes a
 * paused game. Tests read three things together: the paused flag, the time scale and the list of
 * events raised. Later tests send application pauses through the engine, measure game time and use
 * the pause button's controller.
 */
#include "core/PauseService.h"

#include "core/PauseController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/di/Container.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
using Platform::Time;
using Quorvane::Services::PauseService;

// The order of the members matters: the world must exist before the object, and the subscription
// comes last so that it ends before the list its callback writes to.
class PauseServiceTest : public ::testing::Test {
protected:
    Testing::TestWorld world;
    Platform::GameObject& object = Platform::GameObject::Create("Pause");
    PauseService& pause = object.AddComponent<PauseService>();
    std::vector<bool> raised;
    Platform::Subscription subscription =
        pause.Paused.Subscribe([this](bool paused) { raised.push_back(paused); });
};

TEST_F(PauseServiceTest, PauseIsIgnoredUntilAllowed) {
    pause.Pause();
    EXPECT_FALSE(pause.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(raised.empty());

    pause.SetCanBePaused(true);
    pause.Pause();
    EXPECT_TRUE(pause.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(raised, std::vector<bool>{true});
}

TEST_F(PauseServiceTest, ResumeRestoresTheTimeScaleOfBeforeThePauseEvenAfterASecondPause) {
    // Half speed, and not the normal 1, so that restoring the old scale can be told from simply
    // resetting it. If the second pause were not ignored, it would store 0 and the resume would
    // leave the game frozen.
    Time::SetTimeScale(0.5f);
    pause.SetCanBePaused(true);
    pause.Pause();
    pause.Pause();
    EXPECT_EQ(raised, std::vector<bool>{true}) << "a second pause is ignored";
    pause.Resume();
    EXPECT_FALSE(pause.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

// A resume with no pause behind it has no time scale to restore: time keeps its pace, nobody is told.
TEST_F(PauseServiceTest, ResumeWithoutAPauseLeavesTimeRunning) {
    Time::SetTimeScale(0.5f);
    // Tried both before and after pausing is allowed, because neither case has a stored scale to
    // put back.
    pause.Resume();
    pause.SetCanBePaused(true);
    pause.Resume();
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_TRUE(raised.empty());

    pause.Pause();
    pause.Resume();
    pause.Resume();
    EXPECT_EQ(Time::TimeScale(), 0.5f) << "a second resume keeps the restored scale";
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    const double before = Time::TimeAsDouble();
    world.RunFor(1.0f);
    // One second at half speed adds about 0.5 of game time. The bound of 0.4 leaves some room and
    // still fails if time stands still.
    EXPECT_GT(Time::TimeAsDouble(), before + 0.4);
}

TEST_F(PauseServiceTest, ForbiddingPausesResumesAPausedGame) {
    pause.SetCanBePaused(true);
    pause.Pause();
    pause.SetCanBePaused(false);
    EXPECT_FALSE(pause.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));

    // The game is already running, so this call must not raise another resumed event; the count
    // stays at the 2 raised above.
    pause.SetCanBePaused(false);
    EXPECT_EQ(raised.size(), 2u) << "forbidding while running raises nothing";
}

TEST_F(PauseServiceTest, GoingToTheBackgroundPausesOnlyWhenAllowedAndComingBackDoesNotResume) {
    world.GetEngine().SendApplicationPause(true);
    EXPECT_FALSE(pause.IsPaused()) << "while a level loads pausing is not allowed";
    world.GetEngine().SendApplicationPause(false);

    // The first round trip was refused for lack of permission. The second is allowed, and the
    // return to the foreground then leaves the game paused until something resumes it.
    pause.SetCanBePaused(true);
    world.GetEngine().SendApplicationPause(true);
    EXPECT_TRUE(pause.IsPaused());
    world.GetEngine().SendApplicationPause(false);
    EXPECT_TRUE(pause.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(PauseServiceTest, PausedGameTimeStandsStill) {
    pause.SetCanBePaused(true);
    world.RunFor(1.0f);
    const double before = Time::TimeAsDouble();
    pause.Pause();
    world.RunFor(2.0f);
    // An exact comparison works because a scale of 0 adds nothing on any frame. The check after
    // the resume needs a tolerance, since it sums many frame times.
    EXPECT_EQ(Time::TimeAsDouble(), before);
    pause.Resume();
    world.RunFor(1.0f);
    EXPECT_NEAR(Time::TimeAsDouble(), before + 1.0, 1e-4);
}

TEST_F(PauseServiceTest, ThePauseButtonAsksTheInjectedService) {
    Platform::Container container;
    // Binds the fixture's own service, so a press on the button shows in the same object the test
    // reads, under the same permission.
    container.BindInstance(pause);
    Platform::GameObject& button = Platform::GameObject::Create("PauseButton");
    auto& controller = button.AddComponent<Quorvane::PauseController>();
    container.Inject(controller);

    controller.Pause();
    EXPECT_FALSE(pause.IsPaused());
    pause.SetCanBePaused(true);
    controller.Pause();
    EXPECT_TRUE(pause.IsPaused());
}

} // namespace
