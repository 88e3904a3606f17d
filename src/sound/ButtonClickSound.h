#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"

namespace Platform {
class AudioSource;
class Button;
} // namespace Platform

namespace Quorvane {

// Plays its source on every click of the button beside it.
class ButtonClickSound final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override { v("_source", _source); }

protected:
    void Awake() override;

private:
    Platform::Ref<Platform::AudioSource> _source;
    Platform::Ref<Platform::Button> _button;
    Platform::Subscription _clicked;
};

} // namespace Quorvane
