/*
 * Feeds hand-made SDL events to a WindowInput and checks what reaches the platform layer: touches,
 * pointer events, keys, and the pause and fullscreen callbacks. Input, Keyboard and Screen are
 * static and so shared between tests, which is why the fixture resets the session before and after
 * each one. Touches and keys are read straight after Handle, while pointer events gather until
 * BeginPointerFrame, so a test sends its whole gesture before it asks for them.
 */
#include "app/WindowInput.h"

#include "platform/core/SessionState.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Screen.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace {
using namespace Quorvane;
using Platform::Input;
using Platform::PointerPhase;
using Platform::Vector2;

// Coordinates are window points from the top left. Motion and button events use different members
// of SDL's union, so the position must go into the one the type selects.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// Every window change has the same event type; the kind of change sits in window.event.
SDL_Event Window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// Repeat and modifiers stay zero: a fresh press with no Alt held. Tests that need them set them on
// the result.
SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    return event;
}

// A 360 x 640 point window on a 720 x 1280 pixel drawable (a high-density screen).
class WindowInputTest : public ::testing::Test {
protected:
    // No engine here: the test starts and ends the session itself.
    WindowInputTest() {
        // The members, input among them, are already built when this body runs; the reset still
        // comes before the keyboard and sizes are set up.
        Platform::SessionState::ResetAll();
        Platform::Keyboard::SetPresent(true);
        Platform::Screen::SetSize(720, 1280);
        input.SetWindowSize(360, 640);
    }
    ~WindowInputTest() override { Platform::SessionState::ResetAll(); }

    // Copies the frame's events, so the result stays valid when a later frame starts.
    std::vector<Platform::PointerEvent> Pointers() {
        Input::BeginPointerFrame();
        const auto events = Input::PointerEvents();
        return {events.begin(), events.end()};
    }

    // This and the next two fields stand before input because members are built in order: its
    // callbacks use them through `this`.
    bool overlayShowing = false;
    // Keeps each call in order, so a second pause in a row would show as an extra entry.
    std::vector<bool> pauses;
    int fullscreenToggles = 0;
    WindowInput input{{.overlayTakesTap = [this](const Vector2&) { return overlayShowing; },
                       .applicationPause = [this](bool paused) { pauses.push_back(paused); },
                       .toggleFullscreen = [this] { ++fullscreenToggles; }}};
};

TEST_F(WindowInputTest, TheMouseIsAPointerInDrawablePixelsAndATouchWhileHeld) {
    input.Handle(Mouse(SDL_MOUSEMOTION, 10, 10));
    EXPECT_EQ(Input::TouchCount(), 0) << "a mouse that only moves touches nothing";
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 90, 160));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, WindowInput::MouseTouchId);
    // Two pixels to a point: x is 90 * 2 = 180; y is 160 * 2 = 320 from the top, so 1280 - 320 =
    // 960 from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(180.0f, 960.0f)) << "pixels, (0, 0) at the bottom left";
    input.Handle(Mouse(SDL_MOUSEMOTION, 100, 160));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200.0f, 960.0f));
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 160));
    // A released touch stays readable as Ended until NewFrame drops it.
    EXPECT_EQ(Input::GetTouch(0).phase, Platform::TouchPhase::Ended);
    Input::NewFrame();
    EXPECT_EQ(Input::TouchCount(), 0);

    const std::vector<Platform::PointerEvent> events = Pointers();
    // Move, down, move, up: the first move is a pointer event although it made no touch. The
    // assert guards the indexing below.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].phase, PointerPhase::Down);
    EXPECT_EQ(events[1].position, Vector2(180.0f, 960.0f));
    EXPECT_EQ(events[3].phase, PointerPhase::Up);
    EXPECT_EQ(events[3].pointerId, Input::MousePointerId);
}

TEST_F(WindowInputTest, FingersAreTouchesAndPointersOfTheirOwn) {
    input.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    input.Handle(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f));
    EXPECT_EQ(Input::TouchCount(), 2);
    // 0.25 * 720 = 180, and 0.75 * 1280 = 960 from the top leaves 320 from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(180.0f, 320.0f));
    input.Handle(Finger(SDL_FINGERUP, 7, 0.25f, 0.75f));
    const std::vector<Platform::PointerEvent> events = Pointers();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].pointerId, 7);
    EXPECT_EQ(events[1].pointerId, 8);
    EXPECT_EQ(events[2].phase, PointerPhase::Up);
}

// Who owns a press is settled when it goes down and holds until its release. Asking the overlay
// again on each event would give the game a move and a release without a press.
TEST_F(WindowInputTest, APressTheOverlayTakesNeverReachesTheGameNorDoesWhatFollowsIt) {
    overlayShowing = true;
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 90, 160));
    input.Handle(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    overlayShowing = false; // the advertisement closed while they were held
    input.Handle(Mouse(SDL_MOUSEMOTION, 95, 160));
    input.Handle(Finger(SDL_FINGERMOTION, 3, 0.6f, 0.5f));
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 95, 160));
    input.Handle(Finger(SDL_FINGERUP, 3, 0.6f, 0.5f));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Pointers().empty());

    // The same finger id again: the release must have ended the overlay's claim on it.
    input.Handle(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    EXPECT_EQ(Input::TouchCount(), 1) << "the next press is the game's again";
}

TEST_F(WindowInputTest, TheGamesKeysReachTheKeyboard) {
    using K = Platform::Keyboard::Key;
    // A list of pairs, as Return and the keypad's Enter both give K::Enter.
    const std::vector<std::pair<SDL_Keycode, K>> keys = {{SDLK_SPACE, K::Space},
                                                         {SDLK_F12, K::F12},
                                                         {SDLK_LEFT, K::Left},
                                                         {SDLK_RIGHT, K::Right},
                                                         {SDLK_UP, K::Up},
                                                         {SDLK_DOWN, K::Down},
                                                         {SDLK_a, K::A},
                                                         {SDLK_d, K::D},
                                                         {SDLK_s, K::S},
                                                         {SDLK_w, K::W},
                                                         {SDLK_RETURN, K::Enter},
                                                         {SDLK_KP_ENTER, K::Enter},
                                                         {SDLK_TAB, K::Tab},
                                                         {SDLK_ESCAPE, K::Escape},
                                                         {SDLK_p, K::P},
                                                         {SDLK_F1, K::F1},
                                                         {SDLK_BACKQUOTE, K::Backquote}};
    for (const auto& [sdl, key] : keys) {
        // A new frame for each key, so that WentDown answers for this press; the two Enter rows
        // follow each other and would otherwise share one.
        Platform::Keyboard::NewFrame();
        input.Handle(Key(SDL_KEYDOWN, sdl));
        EXPECT_TRUE(Platform::Keyboard::WentDown(key)) << SDL_GetKeyName(sdl);
        EXPECT_TRUE(Platform::Keyboard::IsHeld(key)) << SDL_GetKeyName(sdl);
        input.Handle(Key(SDL_KEYUP, sdl));
        EXPECT_FALSE(Platform::Keyboard::IsHeld(key)) << SDL_GetKeyName(sdl);
    }
    EXPECT_EQ(fullscreenToggles, 0) << "the window's own keys are not these";
}

TEST_F(WindowInputTest, F11AndAltEnterSwitchFullscreenOncePerPressAndPlainEnterDoesNot) {
    input.Handle(Key(SDL_KEYDOWN, SDLK_F11));
    SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_F11);
    // SDL marks the key-downs of a held key this way; nothing else tells them from a new press.
    repeat.key.repeat = 1;
    input.Handle(repeat);
    input.Handle(Key(SDL_KEYUP, SDLK_F11));
    EXPECT_EQ(fullscreenToggles, 1) << "a held key repeats; it switches once";

    SDL_Event altEnter = Key(SDL_KEYDOWN, SDLK_RETURN);
    // The modifier travels in the event itself, so no Alt key-down has to come first.
    altEnter.key.keysym.mod = KMOD_LALT;
    input.Handle(altEnter);
    EXPECT_EQ(fullscreenToggles, 2);
    input.Handle(Key(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_EQ(fullscreenToggles, 2);
}

TEST_F(WindowInputTest, LosingFocusOrMinimisingPausesOnceAndComingBackResumes) {
    // Two events tell of leaving and two of coming back, yet the game must hear one pause and one
    // resume.
    input.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    input.Handle(Window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(input.Minimised());
    input.Handle(Window(SDL_WINDOWEVENT_RESTORED));
    input.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(input.Minimised());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    // Focus changes and minimising do not count as a resize. Taking the flag clears it, so one
    // size change is reported once.
    EXPECT_FALSE(input.TakeResized());
    input.Handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_TRUE(input.TakeResized());
    EXPECT_FALSE(input.TakeResized());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Handle reports a quit through its return value, not through a callback.
    EXPECT_FALSE(input.Handle(quit));
}

} // namespace
