/*
 * Ties one button to one skin index. Setup has to run first: it stores the service and index that
 * Clicked uses, and a click without a service changes nothing.
 */
#include "ui/DebugSkinButtonView.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "skins/GameSkinsService.h"

namespace Quorvane {

void DebugSkinButtonView::Fields(Platform::FieldVisitor& v) {
    v("_button", _button);
    v("_text", _text);
}

void DebugSkinButtonView::Setup(Services::GameSkinsService* skins, int index, const std::string& name,
                                std::function<void()> clicked) {
    _skins = skins;
    _index = index;
    if (Platform::Button* button = _button.Get()) {
        // Subscribed before the caller's callback, so the skin change is registered ahead of the
        // reaction to it.
        _click = button->OnClick.Subscribe([this] { Clicked(); });
        _then = button->OnClick.Subscribe(std::move(clicked));
    }
    if (Platform::Text* text = _text.Get()) {
        text->SetText(name);
    }
}

void DebugSkinButtonView::Clicked() {
    if (_skins != nullptr) {
        _skins->ChangeSkin(_index);
    }
}

} // namespace Quorvane
