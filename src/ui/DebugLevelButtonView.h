#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <functional>

namespace Platform {
class Button;
class Text;
} // namespace Platform

namespace Quorvane {

class GameView;

// A debug screen button that force-starts one level; labelled with the level's number (index + 1).
class DebugLevelButtonView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    // A click starts the level, then calls `clicked` (the menu hides).
    void Setup(GameView* gameView, int index, std::function<void()> clicked);
    void Clicked();

    int Index() const { return _index; }

private:
    Platform::Ref<Platform::Button> _button;
    Platform::Ref<Platform::Text> _text;
    GameView* _gameView = nullptr;
    int _index = 0;
    Platform::Subscription _click;
    Platform::Subscription _then;
};

} // namespace Quorvane
