#pragma once

#include "platform/core/Event.h"
#include "platform/core/FieldRules.h"
#include "platform/di/Deps.h"
#include "util/TweenScaleFunc.h"

#include <vector>

namespace Quorvane::Services {

class LevelsService;
class StatService;

// The horizontal bend of the road. The road is built straight; at every level start this cuts the
// run's progress 0..1 into straights and left and right bends, drawn from the global random
// generator seeded with the level number plus the session seed (--seed), so a level always gets the
// same layout for a seed (the first three levels are straight). The camera writes BendH into the world's
// shaders every frame.
class RoadService {
public:
    class Settings {
    public:
        // Full width of the drivable road, world units. Not used by the bend.
        float RoadWidth() const { return _roadWidth; }
        float BendSpeed() const { return _bendSpeed; }
        // Share (0..1) of a bend section held at full strength.
        float BendLength() const { return _bendLength; }
        // Curve family of the bend's ease in and out.
        TweenScaleFunc BendFunc() const { return _bendFunc; }
        float MinBendValue() const { return _minBendValue; }
        float MaxBendValue() const { return _maxBendValue; }
        // Section lengths in world units along the path.
        float MinBendLength() const { return _minBendLength; }
        float MaxBendLength() const { return _maxBendLength; }
        float MinStraightLength() const { return _minStraightLength; }
        float MaxStraightLength() const { return _maxStraightLength; }

        template <class V>
        void Fields(V& v) {
            v("_roadWidth", _roadWidth, Platform::InRange{0.1f, 100.0f});
            v("_bendSpeed", _bendSpeed);
            v("_bendLength", _bendLength);
            v("_bendFunc", _bendFunc);
            v("_minBendValue", _minBendValue);
            v("_maxBendValue", _maxBendValue);
            v("_minBendLength", _minBendLength);
            v("_maxBendLength", _maxBendLength);
            v("_minStraightLength", _minStraightLength);
            v("_maxStraightLength", _maxStraightLength);
        }

    private:
        float _roadWidth = 0.0f;
        float _bendSpeed = 0.0f;
        float _bendLength = 0.0f;
        TweenScaleFunc _bendFunc = TweenScaleFunc::Linear;
        float _minBendValue = 0.0f;
        float _maxBendValue = 0.0f;
        float _minBendLength = 0.0f;
        float _maxBendLength = 0.0f;
        float _minStraightLength = 0.0f;
        float _maxStraightLength = 0.0f;
    };

    struct Section {
        float StartProgress = 0.0f;
        float EndProgress = 0.0f;
        // 0 on a straight; a bend's strength signed by its direction.
        float Side = 0.0f;

        float ProgressLength() const { return EndProgress - StartProgress; }
        bool operator==(const Section&) const = default;
    };

    using Dependencies = Platform::Deps<const Settings, LevelsService, StatService>;
    // Regenerates whenever the statistics announce a level start.
    RoadService(const Settings& settings, LevelsService& levelsService, StatService& statService);
    RoadService(const RoadService&) = delete;
    RoadService& operator=(const RoadService&) = delete;

    // Rebuilds the sections for the level that has just started.
    void Regenerate();
    // The bend at the truck's current progress; 0 on straights and before any level started.
    // A scan over a few dozen sections, allocation free.
    float BendH() const;
    // A section's trapezoid: ramps up over the first (1 - BendLength) / 2 of the section, holds 1,
    // ramps down over the last share.
    float Half(float value) const;
    // The in-out easing curve of BendFunc.
    float Func(float value) const;

    const Settings& GetSettings() const { return _settings; }
    // In road order, contiguous from progress 0 to (about) 1.
    const std::vector<Section>& Sections() const { return _sections; }

private:
    const Settings& _settings;
    LevelsService& _levelsService;
    StatService& _statService;
    std::vector<Section> _sections;
    Platform::Subscription _levelStartedSubscription;
};

} // namespace Quorvane::Services
