/*
 * Drives an engine in fixed steps of a manual clock, and catches log output by standing in as the
 * log sink until destroyed.
 */
#include "support/TestWorld.h"

#include <algorithm>
#include <cmath>

namespace Testing {

TestWorld::TestWorld(float frameTime) : _engine(&_clock), _frameTime(frameTime) {}

TestWorld::~TestWorld() = default;

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock goes first, so that the engine's step already sees the new time.
        _clock.Advance(_frameTime);
        _engine.Step();
    }
}

// 0.02f is slightly below 0.02, so 3 s comes to just over 150 frames; taking off 1e-4 before
// rounding up gives 150, not 151.
void TestWorld::RunFor(float seconds) {
    // Count frames rather than compare sums of float steps, which drift below the target.
    const double frames = std::ceil(static_cast<double>(seconds) / static_cast<double>(_frameTime) - 1e-4);
    Step(static_cast<int>(frames));
}

LogCapture::LogCapture() {
    _previous = Platform::Log::SetSink(
        [this](Platform::LogLevel level, std::string_view message, const Platform::Object* context) {
            _lines.push_back(Line{level, std::string(message), context});
        });
}

LogCapture::~LogCapture() {
    // Overlapping captures must end in reverse order of creation, since each puts back the sink it
    // found.
    Platform::Log::SetSink(std::move(_previous));
}

std::size_t LogCapture::Count(Platform::LogLevel level) const {
    return static_cast<std::size_t>(
        std::count_if(_lines.begin(), _lines.end(), [&](const Line& l) { return l.level == level; }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const Line& l) { return l.message.find(fragment) != std::string::npos; });
}

} // namespace Testing
