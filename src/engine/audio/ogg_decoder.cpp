/*
 * Lets libvorbisfile read from a string as if it were a file, and turns its output into
 * interleaved floats. The read, seek and tell callbacks share _bytes and _cursor, and open hands
 * them to the library. The format is checked once in open, so read can rely on a fixed channel
 * count across the file. decode_all builds on the same open and read, and gathers the chunks into
 * one buffer.
 */
#include "engine/audio/ogg_decoder.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

namespace {

std::string vorbis_error_text(long code) {
    switch (code) {
    case OV_EREAD: return "read error";
    case OV_ENOTVORBIS: return "not Ogg Vorbis data";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "bad Vorbis header";
    case OV_EFAULT: return "decoder fault";
    case OV_EBADLINK: return "damaged stream";
    case OV_ENOSEEK: return "stream cannot seek";
    case OV_EINVAL: return "invalid stream";
    case OV_EIMPL: return "unsupported feature";
    default: return fmt::format("decoder error {}", code);
    }
}

void set_error(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

// Works like fread and returns whole items, not bytes: with 10 bytes left, size 4 and count 5, it
// copies 8 bytes and returns 2. The zero check also guards the division by size.
size_t OggDecoder::read_bytes(void* ptr, size_t size, size_t count, void* self) {
    auto* d = static_cast<OggDecoder*>(self);
    if (size == 0 || count == 0) return 0;
    size_t left = d->_bytes.size() - d->_cursor;
    size_t items = std::min(count, left / size);
    std::memcpy(ptr, d->_bytes.data() + d->_cursor, items * size);
    d->_cursor += items * size;
    return items;
}

int OggDecoder::seek_bytes(void* self, ogg_int64_t offset, int whence) {
    auto* d = static_cast<OggDecoder*>(self);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(d->_cursor);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(d->_bytes.size());
    else if (whence != SEEK_SET) return -1;
    ogg_int64_t target = base + offset;
    // The end itself is a legal position, since the library seeks there to learn the length. In
    // 1000 bytes, SEEK_END with -100 lands on 900, while SEEK_SET with 1001 fails and leaves the
    // cursor where it was.
    if (target < 0 || target > static_cast<ogg_int64_t>(d->_bytes.size())) return -1;
    d->_cursor = static_cast<size_t>(target);
    return 0;
}

long OggDecoder::tell_bytes(void* self) {
    return static_cast<long>(static_cast<OggDecoder*>(self)->_cursor);
}

std::unique_ptr<OggDecoder> OggDecoder::open(std::string bytes, std::string* error) {
    std::unique_ptr<OggDecoder> d(new OggDecoder());
    d->_bytes = std::move(bytes);
    // The callbacks get a raw pointer to this object, so it must stay at one address; it lives on
    // the heap and cannot be copied. There is no close callback because _bytes is owned by the
    // object.
    ov_callbacks callbacks{&OggDecoder::read_bytes, &OggDecoder::seek_bytes, nullptr, &OggDecoder::tell_bytes};
    int opened = ov_open_callbacks(d.get(), &d->_file, nullptr, 0, callbacks);
    if (opened != 0) {
        // A failed open leaves nothing to clear.
        set_error(error, "cannot open Ogg Vorbis: " + vorbis_error_text(opened));
        return nullptr;
    }
    // From here on the destructor calls ov_clear, so the early returns below need no cleanup of
    // their own.
    d->_file_open = true;
    const vorbis_info* info = ov_info(&d->_file, -1);
    if (!info) {
        set_error(error, "cannot open Ogg Vorbis: no stream information");
        return nullptr;
    }
    if (info->channels < 1 || info->channels > 2) {
        set_error(error, fmt::format("unsupported channel count {} (mono or stereo only)", info->channels));
        return nullptr;
    }
    if (info->rate <= 0 || info->rate > MAX_SAMPLE_RATE) {
        set_error(error, fmt::format("unsupported sample rate {}", info->rate));
        return nullptr;
    }
    // Every link of a chained file must match the first one.
    long links = ov_streams(&d->_file);
    // Link 0 is the reference, so the check starts at 1. read() ignores which link a block came
    // from and would index the channels wrongly if the count changed.
    for (long link = 1; link < links; ++link) {
        const vorbis_info* other = ov_info(&d->_file, static_cast<int>(link));
        if (!other || other->channels != info->channels || other->rate != info->rate) {
            set_error(error, "the chained stream changes its format");
            return nullptr;
        }
    }
    d->_channels = info->channels;
    d->_sample_rate = static_cast<int>(info->rate);
    return d;
}

OggDecoder::~OggDecoder() {
    if (_file_open) ov_clear(&_file);
}

std::optional<int64_t> OggDecoder::total_frames() {
    ogg_int64_t total = ov_pcm_total(&_file, -1);
    if (total < 0) return std::nullopt;
    return static_cast<int64_t>(total);
}

// Keeps asking the library until `max_frames` are written or the file ends, so a short count means
// the end was reached. An error returns -1 even if earlier passes wrote frames, and the caller
// then has no count for them.
int64_t OggDecoder::read(float* out, int64_t max_frames, std::string* error) {
    int64_t written = 0;
    while (written < max_frames) {
        float** pcm = nullptr;
        int link = 0;
        // The cap keeps the value within int. The library may return fewer frames than asked,
        // which the loop makes up for.
        int want = static_cast<int>(std::min<int64_t>(max_frames - written, 4096));
        long got = ov_read_float(&_file, &pcm, want, &link);
        if (got == OV_HOLE) continue;  // a gap in the data: keep going after it
        if (got < 0) {
            set_error(error, "cannot decode Ogg Vorbis: " + vorbis_error_text(got));
            return -1;
        }
        if (got == 0) break;
        for (long i = 0; i < got; ++i) {
            // The library gives one array per channel. In stereo with 100 frames written, frame 2
            // of the right channel goes to out[205].
            for (int c = 0; c < _channels; ++c) out[(written + i) * _channels + c] = pcm[c][i];
        }
        written += got;
    }
    return written;
}

bool OggDecoder::rewind(std::string* error) {
    int done = ov_pcm_seek(&_file, 0);
    if (done != 0) {
        set_error(error, "cannot rewind Ogg Vorbis: " + vorbis_error_text(done));
        return false;
    }
    return true;
}

std::optional<SoundBuffer> OggDecoder::decode_all(std::string bytes, int64_t max_frames, std::string* error) {
    auto decoder = open(std::move(bytes), error);
    if (!decoder) return std::nullopt;
    SoundBuffer sound;
    sound.channels = decoder->channels();
    sound.sample_rate = decoder->sample_rate();
    if (auto total = decoder->total_frames()) {
        // A known length is refused here, before any memory is reserved or sound decoded.
        if (*total > max_frames) {
            set_error(error, fmt::format("sound too long ({} frames, at most {})", *total, max_frames));
            return std::nullopt;
        }
        sound.samples.reserve(static_cast<size_t>(*total) * sound.channels);
    }
    std::vector<float> chunk(size_t{4096} * sound.channels);
    for (;;) {
        // The count must match the 4096 frames that chunk was sized for.
        int64_t got = decoder->read(chunk.data(), 4096, error);
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        // Covers files whose length is unknown or understated: with a limit of 10000, 8192 frames
        // already held plus 4096 new ones make 12288, and the sound is refused.
        if (sound.frames() + got > max_frames) {
            set_error(error, fmt::format("sound too long (more than {} frames)", max_frames));
            return std::nullopt;
        }
        sound.samples.insert(sound.samples.end(), chunk.begin(), chunk.begin() + got * sound.channels);
    }
    return sound;
}
