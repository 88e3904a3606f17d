#pragma once

namespace Platform {

// A subsystem the engine drives each frame: input, physics, rendering.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    // Before anything else in a frame (input is read here).
    virtual void BeginFrame() {}
    // Once per fixed step, after every FixedUpdate (physics steps and reports contacts here).
    virtual void FixedStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
    // After deferred destroys, at the end of the frame (rendering happens here).
    virtual void EndFrame() {}
};

} // namespace Platform
