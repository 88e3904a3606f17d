#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>

namespace Platform {
class Button;
class Text;
} // namespace Platform

namespace Quorvane {

namespace Services {
class GameSkinsService;
}

// A debug screen button that dresses the world in one skin; labelled with the skin's name.
class DebugSkinButtonView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    void Setup(Services::GameSkinsService* skins, int index, const std::string& name,
               std::function<void()> clicked);
    void Clicked();

private:
    Platform::Ref<Platform::Button> _button;
    Platform::Ref<Platform::Text> _text;
    Services::GameSkinsService* _skins = nullptr;
    int _index = 0;
    Platform::Subscription _click;
    Platform::Subscription _then;
};

} // namespace Quorvane
