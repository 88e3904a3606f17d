#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Platform {
class Text;
}

namespace Quorvane {

// A frame-time readout for testers: the mean and the longest frame of the last `_window` seconds of
// real time, and the frames per second they make, rewritten once per window.
class FrameTimeView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    // Adds one frame of `seconds`; rewrites the label once the window is full.
    void AddFrame(float seconds);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Restart();

    Platform::Ref<Platform::Text> _text;
    float _window = 0.5f;
    float _elapsed = 0.0f;
    float _longest = 0.0f;
    int _frames = 0;
};

} // namespace Quorvane
