/*
 * Ties one button to one level index. Setup has to run first: it stores the game view and index
 * that Clicked later uses, and a click without a game view starts nothing.
 */
#include "ui/DebugLevelButtonView.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/GameView.h"

#include <string>

namespace Quorvane {

void DebugLevelButtonView::Fields(Platform::FieldVisitor& v) {
    v("_button", _button);
    v("_text", _text);
}

void DebugLevelButtonView::Setup(GameView* gameView, int index, std::function<void()> clicked) {
    _gameView = gameView;
    _index = index;
    if (Platform::Button* button = _button.Get()) {
        // Subscribed ahead of `clicked`, matching the promised order of level first, callback
        // second.
        _click = button->OnClick.Subscribe([this] { Clicked(); });
        _then = button->OnClick.Subscribe(std::move(clicked));
    }
    if (Platform::Text* text = _text.Get()) {
        text->SetText(std::to_string(index + 1));
    }
}

void DebugLevelButtonView::Clicked() {
    if (_gameView != nullptr) {
        _gameView->ForceStartLevel(_index);
    }
}

} // namespace Quorvane
