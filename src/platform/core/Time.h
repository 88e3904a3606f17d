#pragma once

#include <cstdint>

namespace Platform {

// Game time, real time and the time scale, as the engine last set them. A new engine starts them
// from zero (SessionState).
class Time {
public:
    // Seconds of game time since start-up; inside a fixed step, the fixed-step time.
    static float TimeSinceStart();
    // The frame's scaled time step; inside a fixed step, the fixed step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float RealtimeSinceStartup();
    static double RealtimeSinceStartupAsDouble();
    // Game time of the frame (also inside a fixed step); routines wait on it.
    static double TimeAsDouble();
    static std::uint64_t FrameCount();
    static bool InFixedTimeStep();
    // The longest frame step the engine accepts; a slower frame slows the game down instead.
    static float MaximumDeltaTime();

private:
    friend class Engine;
    struct State {
        double time = 0.0;
        double fixedTime = 0.0;
        double realtime = 0.0;
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1.0f;
        float maximumDeltaTime = 1.0f / 3.0f;
        std::uint64_t frameCount = 0;
        bool inFixedStep = false;
    };
    static State& Current();
    static const bool _sessionReset;
};

} // namespace Platform
