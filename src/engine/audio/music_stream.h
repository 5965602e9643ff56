#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/ogg_decoder.h"
#include "engine/audio/sample_ring.h"

// A long Ogg Vorbis track played while it decodes: the game thread decodes
// ahead in chunks (decode_ahead, outside the audio lock, then commit under
// it) into a ring that the audio thread drains. A looping track goes back to
// its first sample at the end without a gap.
class MusicStream {
public:
    // How much decoded sound the ring holds: the game may stall this long
    // between updates before the music drops out.
    static constexpr double BUFFER_SECONDS = 1.0;

    // Reads the file through the game data mounts; null with a reason when it
    // cannot be read or is not a playable Ogg Vorbis file.
    static std::unique_ptr<MusicStream> open(std::string_view game_path, bool loop, std::string* error = nullptr);
    static std::unique_ptr<MusicStream> from_bytes(std::string name, std::string bytes, bool loop,
                                                   std::string* error = nullptr);

    const std::string& path() const { return _path; }
    int channels() const { return _decoder->channels(); }
    int sample_rate() const { return _decoder->sample_rate(); }
    bool loops() const { return _loop; }
    // Times the track went back to its start.
    int wraps() const { return _wraps; }

    // Game thread, no lock: decodes up to `frames` more frames into staging.
    void decode_ahead(size_t frames);
    // Under the lock: moves what was staged into the ring, and the end of the
    // file when decoding reached it.
    void commit();

    // Under the lock.
    size_t free_frames() const { return _ring.free_frames(); }
    size_t buffered_frames() const { return _ring.size_frames(); }
    // One stereo frame (a mono track on both sides); false when the ring is empty.
    bool pop(float* stereo_out);
    // Nothing more will come: the end of a track that does not loop, or a
    // decoding error (logged once).
    bool ended() const { return _ended && _ring.empty(); }

private:
    MusicStream(std::string path, std::unique_ptr<OggDecoder> decoder, bool loop);

    std::string _path;
    std::unique_ptr<OggDecoder> _decoder;
    bool _loop;
    SampleRing _ring;
    std::vector<float> _staging;  // game thread only
    size_t _staged_frames = 0;
    bool _end_staged = false;  // game thread only
    bool _ended = false;       // read by the audio thread
    int _wraps = 0;
};
