/*
 * Keeps the frames in a circle described by the oldest position and a count, so full and empty
 * stay distinct.
 */
#include "engine/audio/sample_ring.h"

#include <algorithm>
#include <cstring>

// At least one frame and one channel, so the modulo by _capacity never divides by zero.
SampleRing::SampleRing(size_t capacity_frames, int channels)
    : _samples(std::max<size_t>(capacity_frames, 1) * static_cast<size_t>(std::max(channels, 1))),
      _capacity(std::max<size_t>(capacity_frames, 1)),
      _channels(std::max(channels, 1)) {}

size_t SampleRing::push(const float* samples, size_t frames) {
    size_t count = std::min(frames, free_frames());
    size_t tail = (_head + _size) % _capacity;
    // With capacity 8, _head 6 and _size 1, pushing 3 frames puts one at index 7 and two at 0 and
    // 1.
    size_t first = std::min(count, _capacity - tail);
    const size_t ch = static_cast<size_t>(_channels);
    std::memcpy(&_samples[tail * ch], samples, first * ch * sizeof(float));
    if (count > first) std::memcpy(&_samples[0], samples + first * ch, (count - first) * ch * sizeof(float));
    _size += count;
    return count;
}

bool SampleRing::pop(float* out) {
    if (_size == 0) return false;
    const size_t ch = static_cast<size_t>(_channels);
    for (size_t c = 0; c < ch; ++c) out[c] = _samples[_head * ch + c];
    _head = (_head + 1) % _capacity;
    --_size;
    return true;
}
