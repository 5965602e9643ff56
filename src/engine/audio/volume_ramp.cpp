#include "engine/audio/volume_ramp.h"

#include <cmath>

VolumeRamp::VolumeRamp(double from_db, double to_db, double seconds)
    : _from(from_db), _to(to_db), _length(std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0) {}

double VolumeRamp::advance(double delta) {
    if (std::isfinite(delta) && delta > 0.0) {
        _elapsed += delta;
        if (_elapsed > _length) _elapsed = _length;
    }
    return value();
}

double VolumeRamp::value() const {
    if (done()) return _to;
    return _from + (_to - _from) * (_elapsed / _length);
}
