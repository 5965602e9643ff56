// Sounds and music come with the game and with update packages, and music
// streams while it plays. The whole-file decode the sound cache uses and the
// chunked reads of a music stream must give the same samples, and a rewound
// stream starts again with the same ones.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/ogg_decoder.h"
#include "engine/audio/sound_cache.h"
#include "fuzz_support.h"

namespace {

// Odd on purpose, so chunks never line up with the codec's blocks.
constexpr int64_t CHUNK = 1000;

// Bit for bit: a damaged file may decode to NaN, which is never equal to itself.
bool same_bits(const float* a, const float* b, std::size_t count) {
    return count == 0 || std::memcmp(a, b, count * sizeof(float)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto max_frames = static_cast<int64_t>(SoundCache::MAX_EFFECT_SECONDS * OggDecoder::MAX_SAMPLE_RATE);
    const std::optional<SoundBuffer> whole = OggDecoder::decode_all(bytes, max_frames);

    auto stream = OggDecoder::open(bytes);
    fuzz::expect(!whole || stream, "a file the cache decodes opens as a stream");
    if (!stream) return 0;
    fuzz::expect(stream->channels() == 1 || stream->channels() == 2, "a stream has one or two channels");
    fuzz::expect(stream->sample_rate() > 0 && stream->sample_rate() <= OggDecoder::MAX_SAMPLE_RATE,
                 "a stream's rate is within the bound");
    std::vector<float> chunk(static_cast<size_t>(CHUNK) * stream->channels());
    std::vector<float> streamed;
    std::vector<float> first;
    bool failed = false;
    for (;;) {
        const int64_t got = stream->read(chunk.data(), CHUNK);
        if (got < 0) {
            failed = true;
            break;
        }
        fuzz::expect(got <= CHUNK, "a read never writes past what was asked");
        if (got == 0) break;
        if (first.empty()) first.assign(chunk.begin(), chunk.begin() + got * stream->channels());
        streamed.insert(streamed.end(), chunk.begin(), chunk.begin() + got * stream->channels());
        // A stream is played for as long as a file the cache would take, no longer.
        if (static_cast<int64_t>(streamed.size()) > max_frames * stream->channels()) return 0;
    }
    if (whole && !failed) {
        fuzz::expect(whole->channels == stream->channels() && whole->sample_rate == stream->sample_rate(),
                     "the cache and the stream read the same format");
        fuzz::expect(whole->samples.size() == streamed.size() &&
                         same_bits(whole->samples.data(), streamed.data(), streamed.size()), "the cache and the stream decode the same samples");
    }
    if (!failed && !first.empty() && stream->rewind()) {
        const int64_t got = stream->read(chunk.data(), CHUNK);
        fuzz::expect(got * stream->channels() == static_cast<int64_t>(first.size()) &&
                         same_bits(first.data(), chunk.data(), first.size()),
                     "a rewound stream starts with the same samples");
    }
    return 0;
}
