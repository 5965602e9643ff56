/*
 * Streams a track in stages: decode_ahead fills _staging from the decoder, commit pushes that into
 * _ring, and pop takes one frame out for the mixer. The end of the track follows the same path as
 * the sound: _end_staged is set while decoding and becomes _ended once the last staged frame is in
 * the ring. A decoding error ends the track the same way, looping or not.
 */
#include "engine/audio/music_stream.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/vfs/game_data.h"

std::unique_ptr<MusicStream> MusicStream::open(std::string_view game_path, bool loop, std::string* error) {
    std::string read_error;
    auto bytes = GameData::read(game_path, &read_error);
    if (!bytes) {
        if (error) *error = std::string(game_path) + ": " + read_error;
        return nullptr;
    }
    return from_bytes(std::string(game_path), std::move(*bytes), loop, error);
}

std::unique_ptr<MusicStream> MusicStream::from_bytes(std::string name, std::string bytes, bool loop,
                                                     std::string* error) {
    std::string open_error;
    auto decoder = OggDecoder::open(std::move(bytes), &open_error);
    if (!decoder) {
        if (error) *error = name + ": " + open_error;
        return nullptr;
    }
    return std::unique_ptr<MusicStream>(new MusicStream(std::move(name), std::move(decoder), loop));
}

// _ring takes its size from _decoder, so the class must keep _decoder declared before _ring.
MusicStream::MusicStream(std::string path, std::unique_ptr<OggDecoder> decoder, bool loop)
    : _path(std::move(path)),
      _decoder(std::move(decoder)),
      _loop(loop),
      _ring(static_cast<size_t>(std::ceil(BUFFER_SECONDS * _decoder->sample_rate())), _decoder->channels()) {
    // Staging holds as many frames as the ring: 44100 Hz stereo gives 44100 frames, or 88200
    // floats.
    _staging.resize(_ring.capacity_frames() * static_cast<size_t>(_decoder->channels()));
}

void MusicStream::decode_ahead(size_t frames) {
    // Frames still waiting for commit use up staging space: with 44000 of 44100 staged, a request
    // for 1000 shrinks to 100.
    frames = std::min(frames, _ring.capacity_frames() - _staged_frames);
    bool rewound_without_sound = false;
    const size_t ch = static_cast<size_t>(channels());
    while (frames > 0 && !_end_staged) {
        std::string error;
        int64_t got = _decoder->read(&_staging[_staged_frames * ch], static_cast<int64_t>(frames), &error);
        if (got < 0) {
            logging::warning(_path + ": " + error);
            _end_staged = true;
            break;
        }
        // A looping track of 300 frames asked for 1000 reads 300 three times and then 100, with
        // three rewinds between.
        if (got == 0) {
            // A track with no sound at all would rewind forever.
            if (!_loop || rewound_without_sound || !_decoder->rewind(&error)) {
                if (!error.empty()) logging::warning(_path + ": " + error);
                _end_staged = true;
                break;
            }
            rewound_without_sound = true;
            ++_wraps;
            continue;
        }
        rewound_without_sound = false;
        _staged_frames += static_cast<size_t>(got);
        frames -= static_cast<size_t>(got);
    }
}

void MusicStream::commit() {
    size_t moved = _ring.push(_staging.data(), _staged_frames);
    if (moved < _staged_frames) {
        // Only happens when more was staged than the ring had room for; keep the rest.
        const size_t ch = static_cast<size_t>(channels());
        // With 1000 frames staged and 600 moved, frames 600 to 999 shift to the front and go first
        // next time.
        std::copy(_staging.begin() + static_cast<std::ptrdiff_t>(moved * ch),
                  _staging.begin() + static_cast<std::ptrdiff_t>(_staged_frames * ch), _staging.begin());
    }
    _staged_frames -= moved;
    // Waiting for empty staging keeps ended() false while frames are still to come, even if the
    // ring runs dry.
    if (_end_staged && _staged_frames == 0) _ended = true;
}

bool MusicStream::pop(float* stereo_out) {
    // Two floats are enough because the decoder refuses more than two channels.
    float frame[2];
    if (!_ring.pop(frame)) return false;
    stereo_out[0] = frame[0];
    stereo_out[1] = channels() == 2 ? frame[1] : frame[0];
    return true;
}
