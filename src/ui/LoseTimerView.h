#pragma once

#include "core/TimerService.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <cstddef>
#include <string_view>

namespace Platform {
class Animator;
class Text;
} // namespace Platform

namespace Quorvane {

class GameViewModel;

// The level countdown as "m:ss", with a "Tick" effect at every whole second in the last
// `_warningLeftTime` seconds. While the timer is disarmed the label keeps its last text, until the
// next level starts: a level without a timer shows none.
class LoseTimerView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    // Minutes, a colon and two digits of seconds: 0:35, 1:05. The sign is dropped, and so are
    // whole hours. Writes into `buffer` (at least 8 characters) and returns the text.
    static std::string_view Format(Services::TimerService::Duration timeLeft, char* buffer, std::size_t size);

protected:
    void Start() override;
    // Empties the label and forgets the last second shown.
    void Clear();
    void Update() override;

private:
    Platform::Ref<Platform::Text> _timerText;
    float _warningLeftTime = 0.0f;
    Platform::Ref<Platform::Animator> _animator;
    Services::TimerService* _timerService = nullptr;
    GameViewModel* _gameViewModel = nullptr;
    Platform::Subscription _levelStart;
    int _previewSecond = -1;

    // The whole seconds shown (sign included), so the label is only rewritten when it changes.
    long long _shownSeconds = 0;
    bool _shown = false;
};

} // namespace Quorvane
