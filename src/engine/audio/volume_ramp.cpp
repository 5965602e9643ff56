#include "engine/audio/volume_ramp.h"

#include <cmath>

namespace {

constexpr double END_SLACK_SECONDS = 1e-9;

}  // namespace

VolumeRamp::VolumeRamp(double from_db, double to_db, double seconds)
    : _from(from_db), _to(to_db), _length(std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0) {}

double VolumeRamp::advance(double delta) {
    if (std::isfinite(delta) && delta > 0.0) {
        _elapsed += delta;
        // Frame times summed in floating point land a hair short of the
        // length they add up to; that still counts as there.
        if (_elapsed > _length - END_SLACK_SECONDS) _elapsed = _length;
    }
    return value();
}

double VolumeRamp::value() const {
    if (done()) return _to;
    return _from + (_to - _from) * (_elapsed / _length);
}
