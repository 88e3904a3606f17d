#pragma once

#include "platform/core/FieldVisitor.h"

namespace Quorvane {

// How a loop follows a speed: at _minSpeed and below it plays at _minPitch and _minVolume, at
// _maxSpeed and above at the maxima, and in between along a straight line. A band with no width
// (_maxSpeed <= _minSpeed) steps from the minima to the maxima at _minSpeed.
class SpeedBand {
public:
    void Fields(Platform::FieldVisitor& v) {
        v("_minSpeed", _minSpeed);
        v("_maxSpeed", _maxSpeed);
        v("_minPitch", _minPitch);
        v("_maxPitch", _maxPitch);
        v("_minVolume", _minVolume);
        v("_maxVolume", _maxVolume);
    }

    // 0 at the bottom of the band, 1 at its top.
    float Position(float speed) const;
    float Pitch(float speed) const;
    float Volume(float speed) const;

    float MinSpeed() const { return _minSpeed; }
    float MaxSpeed() const { return _maxSpeed; }

private:
    float _minSpeed = 0.0f;
    float _maxSpeed = 20.0f;
    float _minPitch = 0.7f;
    float _maxPitch = 1.6f;
    float _minVolume = 0.35f;
    float _maxVolume = 0.9f;
};

} // namespace Quorvane
