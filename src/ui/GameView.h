#pragma once

#include "UnSec/UniversalSequence.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>

namespace Quorvane {

class GameViewModel;

// Turns the game flow's events into the designer's step sequences: launch (at a normal start, and
// again when a level could not be loaded or the player went home), level start, win and lose. A sequence
// started again while it runs restarts, and the callback of the run it cuts short is called first, so a level
// start's callback is never lost.
class GameView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    // Method injection: hands the model to Inject(GameViewModel&).
    void Inject(Platform::Injector& in) override;
    // Stores the model and subscribes to its LevelStart, Win, Lose, LoadFailed and Home.
    void Inject(GameViewModel& game);

    // For UI events: forwarded to the model.
    void ForceStartLevel(int index);
    void ForceStartLevel(const std::string& name);

    GameViewModel* Game() const { return _game; }
    UnSec::UniversalSequence* LaunchSequence() const { return _launchSequence.Get(); }
    UnSec::UniversalSequence* StartLevelSequence() const { return _startLevelSequence.Get(); }
    UnSec::UniversalSequence* WinSequence() const { return _winSequence.Get(); }
    UnSec::UniversalSequence* LoseSequence() const { return _loseSequence.Get(); }

    // Asks for a screenshot of the game view named "screen yyyy-MM-dd HH-mm-ss.png" in local time
    // (a "-" between the date's parts: a "/" would turn the name into a path).
    void CaptureScreenshot();

protected:
    // The first frame: the launch sequence, unless a level scene opened directly starts a level itself.
    void Start() override;
    // F12 on a keyboard takes a screenshot.
    void Update() override;

private:
    // Logs and skips a sequence the designer left empty.
    void RunSequence(UnSec::UniversalSequence* sequence, const char* field, std::function<void()> callback);

    Platform::Ref<UnSec::UniversalSequence> _launchSequence;
    Platform::Ref<UnSec::UniversalSequence> _startLevelSequence;
    Platform::Ref<UnSec::UniversalSequence> _winSequence;
    Platform::Ref<UnSec::UniversalSequence> _loseSequence;

    GameViewModel* _game = nullptr;
    Platform::Subscription _levelStartSubscription;
    Platform::Subscription _winSubscription;
    Platform::Subscription _loseSubscription;
    Platform::Subscription _loadFailedSubscription;
    Platform::Subscription _homeSubscription;
};

} // namespace Quorvane
