/*
 * Checks the arguments, then runs the samples through libvorbis and libogg into a string. The
 * header pages come first; then the sound goes in slice by slice, with drain collecting the
 * finished pages after each. A zero-length write marks the end, and a last drain and flush push
 * out what is left. EncoderState owns the library state, so an early return releases whatever was
 * set up.
 */
#include "engine/audio/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/ogg_decoder.h"

namespace {

constexpr int STREAM_SERIAL = 0x54414c56;  // fixed so the output is reproducible
constexpr long FRAMES_PER_FEED = 1024;

// A page is two separate memory ranges owned by the stream state and valid only until its next
// call, so both are copied at once.
void append_page(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// libvorbis's encoder state, cleared in the right order whatever happens.
struct EncoderState {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // These flags record how far the setup got. info and comment need none because the constructor
    // sets them up.
    bool dsp_ready = false;
    bool block_ready = false;
    bool stream_ready = false;

    EncoderState() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~EncoderState() {
        // Runs against the order of setup: the block refers to dsp and dsp refers to info, so each
        // goes before what it points to.
        if (stream_ready) ogg_stream_clear(&stream);
        if (block_ready) vorbis_block_clear(&block);
        if (dsp_ready) vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    EncoderState(const EncoderState&) = delete;
    EncoderState& operator=(const EncoderState&) = delete;
};

// Moves every finished block through the packet and page stages into `out`.
void drain(EncoderState& s, std::string& out) {
    while (vorbis_analysis_blockout(&s.dsp, &s.block) == 1) {
        // No packet is asked for here, because the bitrate stage takes the block and hands out the
        // packets below.
        vorbis_analysis(&s.block, nullptr);
        vorbis_bitrate_addblock(&s.block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&s.dsp, &packet) == 1) {
            // pageout gives a page only once enough data has gathered; the rest stays in the
            // stream for a later call or the final flush.
            ogg_stream_packetin(&s.stream, &packet);
            ogg_page page;
            while (ogg_stream_pageout(&s.stream, &page) > 0) append_page(out, page);
        }
    }
}

}  // namespace

std::optional<std::string> OggWriter::encode(std::span<const float> samples, int channels, int sample_rate,
                                             float quality, std::string* error) {
    auto fail = [&](std::string text) -> std::optional<std::string> {
        if (error) *error = std::move(text);
        return std::nullopt;
    };
    if (channels < 1 || channels > 2) return fail(fmt::format("cannot encode {} channels (mono or stereo only)", channels));
    // Shares the decoder's upper limit, so OggDecoder does not refuse the result for its rate.
    if (sample_rate < 8000 || sample_rate > OggDecoder::MAX_SAMPLE_RATE)
        return fail(fmt::format("cannot encode at {} Hz", sample_rate));
    if (samples.size() % static_cast<size_t>(channels) != 0) return fail("sample count is not a whole number of frames");
    // NaN would pass both range comparisons, hence the separate finite test.
    if (!std::isfinite(quality) || quality < -0.1f || quality > 1.0f) return fail("quality must lie in -0.1..1");
    for (float v : samples) {
        if (!std::isfinite(v)) return fail("samples must be finite");
    }

    EncoderState s;
    if (vorbis_encode_init_vbr(&s.info, channels, sample_rate, quality) != 0)
        return fail("the encoder refused these settings");
    vorbis_comment_add_tag(&s.comment, "ENCODER", "talvane");
    if (vorbis_analysis_init(&s.dsp, &s.info) != 0) return fail("cannot start the encoder");
    // Set only after the call succeeded, so a failed start is not cleared as a running one.
    s.dsp_ready = true;
    vorbis_block_init(&s.dsp, &s.block);
    s.block_ready = true;
    ogg_stream_init(&s.stream, STREAM_SERIAL);
    s.stream_ready = true;

    std::string out;
    {
        ogg_packet id, comments, codebooks;
        vorbis_analysis_headerout(&s.dsp, &s.comment, &id, &comments, &codebooks);
        // Vorbis requires this order: identification, comments, codebooks.
        ogg_stream_packetin(&s.stream, &id);
        ogg_stream_packetin(&s.stream, &comments);
        ogg_stream_packetin(&s.stream, &codebooks);
        // The headers sit on pages of their own, before any audio.
        ogg_page page;
        while (ogg_stream_flush(&s.stream, &page) > 0) append_page(out, page);
    }

    const long total = static_cast<long>(samples.size() / static_cast<size_t>(channels));
    for (long done = 0; done < total;) {
        // 2500 frames go in as 1024, 1024 and 452.
        long n = std::min(FRAMES_PER_FEED, total - done);
        // The buffer has one array per channel, and vorbis_analysis_wrote must then report how
        // many frames were filled. In stereo, the first right sample of the second slice comes
        // from samples[2049].
        float** buffer = vorbis_analysis_buffer(&s.dsp, static_cast<int>(n));
        for (long i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) buffer[c][i] = samples[static_cast<size_t>((done + i) * channels + c)];
        }
        vorbis_analysis_wrote(&s.dsp, static_cast<int>(n));
        drain(s, out);
        done += n;
    }
    // Must follow the last slice; it lets the encoder finish the blocks it still holds. Empty
    // input comes straight here after the headers.
    vorbis_analysis_wrote(&s.dsp, 0);  // end of stream
    drain(s, out);
    ogg_page page;
    while (ogg_stream_flush(&s.stream, &page) > 0) append_page(out, page);
    return out;
}
