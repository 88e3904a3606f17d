/*
 * Lays out a level's bends and works out how strongly the road bends at the truck's progress. Each
 * level start refills the section list by drawing lengths in world units and storing them as
 * shares of the level length. BendH then finds the section for the current progress and passes the
 * position inside it through Half, then Func, then the section's signed strength.
 */
#include "road/RoadService.h"

#include "core/LevelsService.h"
#include "core/StatService.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Quorvane::Services {

namespace {

// Below this remaining length the road is covered.
constexpr float CoveredLength = 0.001f;

// Draws from a pair of bounds always make progress: neither may be negative, and not both zero.
bool UsableLengths(float min, float max) {
    // The bounds may come in either order, and one may be zero: 0..5 passes, 0..0 and -1..5 do
    // not.
    return std::isfinite(min) && std::isfinite(max) && std::min(min, max) >= 0.0f &&
           std::max(min, max) > 0.0f;
}

} // namespace

RoadService::RoadService(const Settings& settings, LevelsService& levelsService, StatService& statService)
    : _settings(settings), _levelsService(levelsService), _statService(statService) {
    _levelStartedSubscription = _statService.LevelStarted.Subscribe([this] { Regenerate(); });
}

void RoadService::Regenerate() {
    _sections.clear();
    const float length = _statService.LevelLength();
    // This returns before the seeding below, so these levels leave the global generator untouched.
    if (_levelsService.CurrentLevel() <= 2) {
        _sections.push_back(Section{0.0f, 1.0f, 0.0f});
        return;
    }
    // Seeding must come before the first draw. The layout also depends on the order of draws
    // (side, length, strength), so an added or moved draw changes the levels' layouts.
    Platform::Random::InitState(Platform::Random::SessionSeeded(_levelsService.VisibleCurrentLevel()));
    if (!UsableLengths(_settings.MinStraightLength(), _settings.MaxStraightLength()) ||
        !UsableLengths(_settings.MinBendLength(), _settings.MaxBendLength())) {
        Platform::Log::Error(
            fmt::format("RoadService.Settings: straight lengths {}..{} and bend lengths {}..{} must "
                        "not be negative nor both zero; the road stays straight",
                        _settings.MinStraightLength(), _settings.MaxStraightLength(),
                        _settings.MinBendLength(), _settings.MaxBendLength()));
        // The list is still empty here, which BendH reads as no bend.
        return;
    }
    float remaining = length;
    while (remaining > CoveredLength) {
        Section section;
        section.StartProgress = 1.0f - remaining / length;
        const int side = Platform::Random::Range(-1, 2);
        const float sectionLength =
            side == 0 ? Platform::Random::Range(_settings.MinStraightLength(), _settings.MaxStraightLength())
                      : Platform::Random::Range(_settings.MinBendLength(), _settings.MaxBendLength());
        // On a road of 200 with 50 remaining, the start is 0.75. A straight of 20 ends at 0.85,
        // while a bend of 60 becomes a straight ending at 1.
        if (side == 0 || sectionLength >= remaining) {
            // A bend that does not fit becomes a straight to the end.
            section.EndProgress = section.StartProgress + std::min(remaining, sectionLength) / length;
            section.Side = 0.0f;
        } else {
            section.EndProgress = section.StartProgress + sectionLength / length;
            section.Side = static_cast<float>(side) *
                           Platform::Random::Range(_settings.MinBendValue(), _settings.MaxBendValue());
        }
        _sections.push_back(section);
        const float before = remaining;
        remaining = remaining - section.ProgressLength() * length;
        // A draw of exactly zero also leaves the remainder unchanged, but it is allowed when one
        // bound is zero, so the loop simply draws again.
        if (!(remaining < before) && sectionLength > 0.0f) {
            // The sections are too short to count against this road's length in single precision.
            Platform::Log::Error(
                fmt::format("RoadService: sections of {} units cannot cover a road of {} units; the "
                            "rest of the road stays straight",
                            sectionLength, length));
            break;
        }
    }
}

float RoadService::BendH() const {
    const float progress = _statService.LevelProgress();
    for (const Section& section : _sections) {
        // Relies on road order: the first section ending beyond the progress is the current one.
        // In a section from 0.3 to 0.5, progress 0.4 gives t = 0.5.
        if (section.EndProgress > progress) {
            const float t = (progress - section.StartProgress) / section.ProgressLength();
            return Func(Half(t)) * section.Side;
        }
    }
    return 0.0f;
}

float RoadService::Half(float value) const {
    const float hold = _settings.BendLength();
    // A hold of 0.6 leaves ramps of 0.2, so 0.1 gives 0.5, 0.2 to 0.8 give 1, and 0.9 gives 0.5.
    // With a hold of 1 the ramps are zero, and values from 0 to 1 take the middle branch without a
    // division.
    const float ramp = (1.0f - hold) * 0.5f;
    if (value < ramp) {
        return value / ramp;
    }
    if (value <= hold + ramp) {
        return 1.0f;
    }
    return (1.0f - value) / ramp;
}

float RoadService::Func(float value) const {
    return GetFunc(_settings.BendFunc(), FuncEase::EaseInOut)(value);
}

} // namespace Quorvane::Services
