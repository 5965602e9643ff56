#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/sound_buffer.h"

// Reads an Ogg Vorbis file held in memory. Only mono and stereo files are
// taken, and every link of a chained file must keep the first one's channel
// count and sample rate, so a voice never has to change format mid-play.
class OggDecoder {
public:
    static constexpr int MAX_SAMPLE_RATE = 192000;

    // Null and a reason in `error` when the bytes are not a playable file.
    static std::unique_ptr<OggDecoder> open(std::string bytes, std::string* error = nullptr);
    // The whole file at once. A file longer than `max_frames` is refused
    // rather than cut, so a stray large file cannot eat memory.
    static std::optional<SoundBuffer> decode_all(std::string bytes, int64_t max_frames, std::string* error = nullptr);

    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    int channels() const { return _channels; }
    int sample_rate() const { return _sample_rate; }
    // Frames in the whole file, when its end can be found.
    std::optional<int64_t> total_frames();

    // Decodes up to `max_frames` interleaved frames into `out`. Returns the
    // frames written, 0 at the end of the file, or -1 with `error` set.
    int64_t read(float* out, int64_t max_frames, std::string* error = nullptr);
    // Back to the first sample (looping).
    bool rewind(std::string* error = nullptr);

private:
    OggDecoder() = default;

    static size_t read_bytes(void* ptr, size_t size, size_t count, void* self);
    static int seek_bytes(void* self, ogg_int64_t offset, int whence);
    static long tell_bytes(void* self);

    OggVorbis_File _file{};
    bool _file_open = false;
    std::string _bytes;
    size_t _cursor = 0;
    int _channels = 0;
    int _sample_rate = 0;
};
