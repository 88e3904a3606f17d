/*
 * Turns a speed into a position from 0 to 1, which Pitch and Volume each stretch between their own
 * two ends.
 */
#include "sound/SpeedBand.h"

#include <algorithm>

namespace Quorvane {

float SpeedBand::Position(float speed) const {
    if (!(speed > _minSpeed)) {
        return 0.0f; // also NaN
    }
    if (_maxSpeed <= _minSpeed) {
        return 1.0f;
    }
    // By default speed 10 gives 0.5: pitch 1.15, volume 0.625.
    return std::min((speed - _minSpeed) / (_maxSpeed - _minSpeed), 1.0f);
}

float SpeedBand::Pitch(float speed) const {
    return _minPitch + (_maxPitch - _minPitch) * Position(speed);
}

float SpeedBand::Volume(float speed) const {
    return _minVolume + (_maxVolume - _minVolume) * Position(speed);
}

} // namespace Quorvane
