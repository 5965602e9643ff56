/*
 * Encodes generated samples with OggWriter, decodes them with OggDecoder and compares the two,
 * then gives both sides input they must refuse. Samples are interleaved floats, and levels are
 * compared by channel as RMS within a tolerance instead of sample by sample. Corrupt bytes go
 * through the decoder, the effect cache and the music stream in turn, because each must return
 * null and give a reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/music_stream.h"
#include "engine/audio/ogg_decoder.h"
#include "engine/audio/ogg_writer.h"
#include "engine/audio/sound_cache.h"
#include "engine/audio/test_sounds.h"

namespace {

double rms(const std::vector<float>& samples, int channels, int channel) {
    double sum = 0.0;
    size_t n = 0;
    // Steps through the interleaved samples one frame at a time: for channel 1 of 2 it reads
    // indices 1, 3, 5 and so on.
    for (size_t i = static_cast<size_t>(channel); i < samples.size(); i += static_cast<size_t>(channels)) {
        sum += double(samples[i]) * samples[i];
        ++n;
    }
    // No samples for the channel gives 0 instead of a division by zero.
    return n ? std::sqrt(sum / n) : 0.0;
}

TEST(OggTest, EncodedSoundDecodesToTheSameLengthLevelsAndChannels) {
    struct Case {
        int channels;
        int rate;
        int frames;
    };
    const Case cases[] = {{1, 44100, 13230}, {2, 22050, 5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate);
        // Left loud, right quiet, so swapped or merged channels show.
        std::vector<float> samples;
        for (int i = 0; i < c.frames; ++i) {
            // acos(-1) is pi, so this is a 440 Hz sine at either sample rate.
            double phase = 2.0 * std::acos(-1.0) * 440.0 * i / c.rate;
            samples.push_back(static_cast<float>(0.5 * std::sin(phase)));
            if (c.channels == 2) samples.push_back(static_cast<float>(0.1 * std::sin(phase)));
        }
        std::string error;
        auto bytes = OggWriter::encode(samples, c.channels, c.rate, 0.4f, &error);
        ASSERT_TRUE(bytes) << error;
        // This call relies on the default quality, so it holds only while that default encodes
        // like 0.4. It also rules out anything that varies between runs, such as a random stream
        // number.
        EXPECT_EQ(OggWriter::encode(samples, c.channels, c.rate), bytes) << "the same sound gives the same bytes";

        auto decoded = OggDecoder::decode_all(*bytes, 1'000'000, &error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(decoded->channels, c.channels);
        EXPECT_EQ(decoded->sample_rate, c.rate);
        EXPECT_EQ(decoded->frames(), c.frames);
        for (int ch = 0; ch < c.channels; ++ch) {
            double want = rms(samples, c.channels, ch);
            // The tolerance is relative. The quiet channel has an RMS near 0.071 and the loud one
            // near 0.354, so swapped or mixed channels fall far outside 5 percent.
            EXPECT_NEAR(rms(decoded->samples, c.channels, ch), want, want * 0.05) << "channel " << ch;
        }
    }
}

TEST(OggTest, WriterRefusesWhatItCannotEncode) {
    const std::vector<float> stereo_pair = {0.1f, 0.2f};
    const std::vector<float> odd = {0.1f, 0.2f, 0.3f};
    const std::vector<float> not_a_number = {0.1f, std::numeric_limits<float>::quiet_NaN()};
    struct Case {
        const char* what;
        const std::vector<float>* samples;
        int channels;
        int rate;
        float quality;
    };
    // Each row is valid except for the point it names. Three samples make one whole frame of three
    // channels, so the channel count is refused there, while with two channels the same samples
    // leave half a frame.
    const Case cases[] = {
        {"no channels", &stereo_pair, 0, 44100, 0.4f},
        {"three channels", &odd, 3, 44100, 0.4f},
        {"rate zero", &stereo_pair, 1, 0, 0.4f},
        {"half a stereo frame", &odd, 2, 44100, 0.4f},
        {"a NaN sample", &not_a_number, 1, 44100, 0.4f},
        {"quality above 1", &stereo_pair, 1, 44100, 2.0f},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(OggWriter::encode(*c.samples, c.channels, c.rate, c.quality, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(OggTest, CorruptFilesAreRefusedWithAReasonEverywhere) {
    const std::string good = rising_tone_ogg(4410);
    ASSERT_FALSE(good.empty());
    std::string damaged_header = good;
    // XOR with a value other than zero changes each byte it touches, so the damage is certain
    // whatever the encoder wrote there.
    for (size_t i = 40; i < 90; ++i) damaged_header[i] = static_cast<char>(damaged_header[i] ^ 0x5a);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"text", "this is not a sound file at all"},
        {"cut inside the headers", good.substr(0, 60)},
        {"damaged first page", damaged_header},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // Opening alone must fail, before any samples are asked for.
        EXPECT_EQ(OggDecoder::open(c.bytes, &error), nullptr);
        EXPECT_FALSE(error.empty());

        // Cleared between loaders so that a message left by the previous one cannot satisfy the
        // next check.
        error.clear();
        SoundCache cache;
        EXPECT_EQ(cache.load_bytes("bad.ogg", c.bytes, &error), nullptr);
        EXPECT_NE(error.find("bad.ogg"), std::string::npos) << error;
        EXPECT_FALSE(cache.contains("bad.ogg")) << "a failed load is not cached";

        error.clear();
        EXPECT_EQ(MusicStream::from_bytes("bad.ogg", c.bytes, true, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
