#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Platform {
class Slider;
class Text;
} // namespace Platform

namespace Quorvane {

// Writes a slider's value, with one decimal, into a label each time it changes.
class SliderTextView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

protected:
    void Awake() override;

private:
    void Show(float value);

    Platform::Ref<Platform::Slider> _slider;
    Platform::Ref<Platform::Text> _text;
    Platform::Subscription _changed;
};

} // namespace Quorvane
