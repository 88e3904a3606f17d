#pragma once

#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace Testing {

// An engine with a manual clock, stepped with a fixed frame time: "after 3 s of game time".
class TestWorld {
public:
    explicit TestWorld(float frameTime = 0.02f);
    ~TestWorld();

    Platform::Engine& GetEngine() { return _engine; }
    Platform::ManualClock& GetClock() { return _clock; }
    float FrameTime() const { return _frameTime; }

    void Step(int frames = 1);
    // Steps as many frames as `seconds` takes at the frame time (rounded up).
    void RunFor(float seconds);
    // Steps until the predicate holds or maxFrames pass; returns whether it held.
    template <class Predicate>
    bool StepUntil(Predicate predicate, int maxFrames = 10000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (predicate()) {
                return true;
            }
            Step();
        }
        return predicate();
    }

private:
    Platform::ManualClock _clock;
    Platform::Engine _engine;
    float _frameTime;
};

// Collects log lines while alive.
class LogCapture {
public:
    struct Line {
        Platform::LogLevel level;
        std::string message;
        const Platform::Object* context;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }
    std::size_t Count(Platform::LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    Platform::Log::Sink _previous;
};

} // namespace Testing
