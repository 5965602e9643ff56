#pragma once

#include <cstddef>
#include <vector>

// A fixed ring of interleaved frames between the decoder (game thread) and
// the mixer (audio thread). It does no locking itself: both sides use it
// under the audio device lock, and its storage never moves after creation.
class SampleRing {
public:
    SampleRing(size_t capacity_frames, int channels);

    int channels() const { return _channels; }
    size_t capacity_frames() const { return _capacity; }
    size_t size_frames() const { return _size; }
    size_t free_frames() const { return _capacity - _size; }
    bool empty() const { return _size == 0; }

    // Copies in as many of `frames` as fit; returns how many went in.
    size_t push(const float* samples, size_t frames);
    // Takes the oldest frame into `out` (channels() values); false when empty.
    bool pop(float* out);
    void clear() { _head = _size = 0; }

private:
    std::vector<float> _samples;
    size_t _capacity;
    int _channels;
    size_t _head = 0;  // oldest frame
    size_t _size = 0;
};
