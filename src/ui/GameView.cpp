/*
 * Connects the game model's events to step sequences set in the scene. Injection stores the model
 * and subscribes to its five events, and each handler goes through RunSequence, which either runs
 * the sequence or logs the name of the empty field. Start runs the launch sequence by the same
 * path, without needing the model. Control also flows the other way: the ForceStartLevel overloads
 * pass a request on to the model and do nothing until it has been injected.
 */
#include "ui/GameView.h"

#include "core/GameViewModel.h"
#include "core/MainSceneLauncher.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/di/Injector.h"
#include "platform/input/Keyboard.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Screenshot.h"

#include <ctime>
#include <fmt/format.h>
#include <utility>

namespace Quorvane {

void GameView::Fields(Platform::FieldVisitor& v) {
    v("_launchSequence", _launchSequence);
    v("_startLevelSequence", _startLevelSequence);
    v("_winSequence", _winSequence);
    v("_loseSequence", _loseSequence);
}

void GameView::Inject(Platform::Injector& in) {
    // Inject is overloaded, so the cast picks the one taking the model; a plain &GameView::Inject
    // would be ambiguous here.
    in.Call(*this, static_cast<void (GameView::*)(GameViewModel&)>(&GameView::Inject));
}

void GameView::Inject(GameViewModel& game) {
    _game = &game;
    // The reference is read when the event fires, not at injection. Only this event brings a
    // callback, which is moved along to the sequence; the other four pass an empty function.
    _levelStartSubscription = game.LevelStart.Subscribe([this](std::function<void()> completed) {
        RunSequence(_startLevelSequence.Get(), "_startLevelSequence", std::move(completed));
    });
    _loseSubscription =
        game.Lose.Subscribe([this] { RunSequence(_loseSequence.Get(), "_loseSequence", {}); });
    _winSubscription = game.Win.Subscribe([this] { RunSequence(_winSequence.Get(), "_winSequence", {}); });
    // A level that could not be loaded leaves the player on the start screen, not on the loading one.
    _loadFailedSubscription = game.LoadFailed.Subscribe(
        [this](const std::string&) { RunSequence(_launchSequence.Get(), "_launchSequence", {}); });
    _homeSubscription =
        game.Home.Subscribe([this] { RunSequence(_launchSequence.Get(), "_launchSequence", {}); });
}

void GameView::Start() {
    // A level scene opened on its own has its launcher start that level instead.
    if (!MainSceneLauncher::Active()) {
        RunSequence(_launchSequence.Get(), "_launchSequence", {});
    }
}

void GameView::Update() {
    using Platform::Keyboard;
    // Presence is tested first, so the key is never queried without a keyboard.
    if (Keyboard::IsPresent() && Keyboard::WentDown(Keyboard::Key::F12)) {
        CaptureScreenshot();
    }
}

void GameView::CaptureScreenshot() {
    Platform::ScreenCapture::CaptureScreenshot(Platform::Screenshot::FileName(std::time(nullptr)));
}

void GameView::ForceStartLevel(int index) {
    if (_game != nullptr) {
        _game->ForceStartLevel(index);
    }
}

void GameView::ForceStartLevel(const std::string& name) {
    if (_game != nullptr) {
        _game->ForceStartLevel(name);
    }
}

// `field` serves only the error message: a null pointer cannot tell which of the four references
// was left empty.
void GameView::RunSequence(UnSec::UniversalSequence* sequence, const char* field,
                           std::function<void()> callback) {
    if (sequence == nullptr) {
        Platform::Log::Error(fmt::format("GameView on '{}': {} is not set, nothing is run", Name(), field),
                             this);
        return;
    }
    sequence->Run(std::move(callback));
}

} // namespace Quorvane
