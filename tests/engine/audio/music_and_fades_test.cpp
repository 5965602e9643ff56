/*
 * Covers audio that depends on time passing or on data being kept: streamed music, fades, and the
 * cache of decoded effects. Mixer::update() decodes music ahead into a ring and advances fades by
 * its delta, while render() consumes the ring. The two therefore have to alternate, as play_for()
 * does, and one test withholds update() on purpose to run the ring dry. The cache tests write
 * their files into a temporary folder mounted as the game.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/mixer.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/sound_cache.h"
#include "engine/audio/test_sounds.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/vfs/game_data.h"
#include "support/temp_dir.h"

namespace {

// Converts buffers of frames into seconds for update(), and the ring's seconds into frames, so the
// frame arithmetic below holds only for tracks and output at this rate.
constexpr int RATE = 44100;
constexpr int TRACK_FRAMES = 30000;  // about 0.68 s: a few wraps outrun the 1 s ring

// Runs the mixer's update on the frame's time whatever the pause, as the
// game's sound bank does.
class MixerDriver : public Node {
public:
    // With any mode that stops on pause, _process() would not run in a paused tree and the fades
    // would stand still.
    explicit MixerDriver(Mixer& mixer) : Node("Audio"), _mixer(mixer) { set_process_mode(ProcessMode::always); }

protected:
    void _process(double delta) override { _mixer.update(delta); }

private:
    // Not owned: the mixer must outlive the node, so the fade test declares it before the tree.
    Mixer& _mixer;
};

// Renders `frames` in device-sized buffers with an update before each, as
// the game and the audio thread take turns.
void play_for(Mixer& mixer, RecordingAudioBackend& out, int frames) {
    for (int done = 0; done < frames; done += 1024) {
        mixer.update(1024.0 / RATE);
        // The last buffer is cut to what is left, but update() still gets the time of a full one.
        // For 34096 frames that is 33 full buffers and one of 304.
        out.render(std::min(1024, frames - done));
    }
}

TEST(MusicTest, LoopingTrackWrapsWithoutGapOrJump) {
    RecordingAudioBackend out;
    Mixer mixer(out);
    std::string error;
    auto stream = MusicStream::from_bytes("ile.ogg", rising_tone_ogg(TRACK_FRAMES), true, &error);
    ASSERT_TRUE(stream) << error;
    VoiceId music = mixer.play_stream(std::move(stream), {.bus = Mixer::MUSIC_BUS});
    ASSERT_TRUE(music.valid());
    play_for(mixer, out, TRACK_FRAMES * 3);
    EXPECT_TRUE(mixer.is_playing(music));
    EXPECT_GE(mixer.stream(music)->wraps(), 2);

    // Each pass sounds the same as the first, sample for sample.
    double worst = 0.0, energy = 0.0;
    // Compares each frame with the one a track later over two track lengths, so pass 1 is held
    // against pass 2 and pass 2 against pass 3. A gap or a skipped frame at the wrap shifts what
    // follows and shows as a difference.
    for (size_t i = 0; i < TRACK_FRAMES * 2u; ++i) {
        worst = std::max(worst, double(std::fabs(out.left(i) - out.left(i + TRACK_FRAMES))));
        // Silence throughout would also give a difference of zero, so the average level of the
        // later passes is checked too.
        energy += std::fabs(out.left(i + TRACK_FRAMES));
    }
    EXPECT_LT(worst, 1e-5);
    EXPECT_GT(energy / (TRACK_FRAMES * 2.0), 0.1) << "the later passes are not silent";
}

TEST(MusicTest, TrackThatDoesNotLoopEndsAndFreesItsVoice) {
    RecordingAudioBackend out;
    Mixer mixer(out);
    VoiceId music = mixer.play_stream(MusicStream::from_bytes("x.ogg", rising_tone_ogg(TRACK_FRAMES), false));
    // The extra 4096 frames carry playback past the end, and the update after them lets the mixer
    // retire the voice.
    play_for(mixer, out, TRACK_FRAMES + 4096);
    mixer.update(0.0);
    EXPECT_FALSE(mixer.is_playing(music));
    EXPECT_EQ(out.events().back().kind, VoiceEvent::Kind::finished);
    EXPECT_EQ(out.events().back().source, "x.ogg");
}

TEST(MusicTest, StarvedStreamFallsSilentThenResumesWhereItStopped) {
    // Two mixers play the same bytes. The one that is updated regularly supplies the expected
    // samples for the one that stalls.
    RecordingAudioBackend fed, starved;
    Mixer reference(fed), mixer(starved);
    const std::string bytes = rising_tone_ogg(TRACK_FRAMES * 3);
    reference.play_stream(MusicStream::from_bytes("a.ogg", bytes, false));
    mixer.play_stream(MusicStream::from_bytes("a.ogg", bytes, false));
    const int ring = static_cast<int>(MusicStream::BUFFER_SECONDS * RATE);
    // 20000 frames past the ring are enough for the final comparison, which reads up to 15000
    // frames beyond the point where the other stream ran dry.
    play_for(reference, fed, ring + 20000);

    starved.render(ring + 5000);  // the game stalls: nothing decodes
    size_t stop = 0;
    while (stop < starved.frames() && starved.left(stop) != 0.0f) ++stop;
    // No update() came before that render, so the ring was already full when playback began. Two
    // frames of slack are allowed.
    ASSERT_GE(stop + 2, static_cast<size_t>(ring)) << "it played what was buffered";
    // Asserting inside the loop stops at the first bad frame instead of reporting thousands.
    for (size_t i = stop; i < starved.frames(); ++i) ASSERT_EQ(starved.left(i), 0.0f) << i;
    play_for(mixer, starved, 15000);
    // After the gap the music goes on from the frame it stopped at.
    for (size_t i = 0; i < 15000; ++i) {
        // The left index skips the stall and the right one does not, so the music must be delayed
        // by the gap, not cut by it.
        ASSERT_NEAR(starved.left(ring + 5000 + i), fed.left(stop + i), 1e-6) << i;
    }
}

TEST(FadeTest, FadesRunOnGameTimeWhileTheTreeIsPaused) {
    RecordingAudioBackend out;
    Mixer mixer(out);
    SceneTree tree;
    HeadlessRunner runner(tree);
    tree.root()->add_child(std::make_unique<MixerDriver>(mixer));
    tree.set_paused(true);

    auto tone = constant_sound(0.5f, 100);
    VoiceId old_track = mixer.play(tone, {.bus = Mixer::MUSIC_BUS, .loop = true});
    VoiceId new_track = mixer.play(tone, {.bus = Mixer::MUSIC_BUS, .volume_db = -40.0, .loop = true});
    ASSERT_TRUE(mixer.fade(new_track, 0.0, 1.6));
    // The last argument asks for the voice to be stopped when the fade ends; the other fade leaves
    // its voice playing.
    ASSERT_TRUE(mixer.fade(old_track, -60.0, 1.6, true));

    runner.run_for(0.8, 60);
    // Fades are linear in decibels: halfway through 1.6 s, -40 to 0 stands at -20 and 0 to -60 at
    // -30.
    EXPECT_NEAR(*mixer.volume_db(new_track), -20.0, 1e-6);
    EXPECT_NEAR(*mixer.volume_db(old_track), -30.0, 1e-6);
    runner.run_for(0.8, 60);
    // Compared exactly, so the fade must end on its target and not on a sum of steps with rounding
    // error.
    EXPECT_EQ(mixer.volume_db(new_track), 0.0);
    EXPECT_FALSE(mixer.is_fading(new_track));
    EXPECT_TRUE(mixer.is_playing(new_track));
    EXPECT_FALSE(mixer.is_playing(old_track)) << "stopped at the end of its fade";
    EXPECT_EQ(out.events().back().kind, VoiceEvent::Kind::stopped);

    out.render(Mixer::GAIN_GLIDE_FRAMES * 2);
    EXPECT_NEAR(out.left(out.frames() - 1), 0.5, 1e-6) << "the output follows the fade";
}

TEST(FadeTest, NewFadeStartsFromWhereTheOldOneGotAndASetLevelCancelsIt) {
    RecordingAudioBackend out;
    Mixer mixer(out);
    VoiceId v = mixer.play(constant_sound(0.5f, 100), {.volume_db = -40.0, .loop = true});
    mixer.fade(v, 0.0, 1.6);
    mixer.update(0.4);  // -30 dB
    mixer.fade(v, -60.0, 1.0);
    mixer.update(0.5);
    // The second fade starts at the -30 the first had reached, and half of the way to -60 is -45.
    EXPECT_NEAR(*mixer.volume_db(v), -45.0, 1e-9);
    mixer.set_volume_db(v, -6.0);
    // Were the fade still running, this step would carry the level on to -60.
    mixer.update(1.0);
    EXPECT_EQ(mixer.volume_db(v), -6.0);
}

class EffectCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(temp.path() + "/assets/audio");
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the folder is mounted.
        std::ofstream(temp.file("assets/audio/hit.ogg"), std::ios::binary) << rising_tone_ogg(2000);
        std::ofstream(temp.file("assets/audio/broken.ogg"), std::ios::binary) << "OggS but not really";
        ASSERT_EQ(GameData::mount_base(temp.path()), "");
    }
    // Runs before the members are destroyed, so the mount is gone before `temp` is, and it does
    // not reach later tests.
    void TearDown() override { GameData::shutdown(); }

    TempDir temp;
};

TEST_F(EffectCacheTest, EffectIsDecodedOnceAndSharedByPath) {
    SoundCache cache;
    std::string error;
    auto first = cache.load("assets/audio/hit.ogg", &error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->frames(), 2000);
    EXPECT_EQ(first->path, "assets/audio/hit.ogg");

    // Gone from the disk: the cache does not read it again.
    std::filesystem::remove(temp.file("assets/audio/hit.ogg"));
    // Pointers are compared, so this must be the same decoded sound and not an equal copy.
    EXPECT_EQ(cache.load("assets/audio/hit.ogg"), first);

    // A voice keeps its sound even after the cache lets go.
    RecordingAudioBackend out;
    Mixer mixer(out);
    VoiceId v = mixer.play(first);
    // With the cache cleared and `first` reset, the voice holds its own share of the sound; 2500
    // frames then outlast its 2000.
    cache.clear();
    first.reset();
    out.render(2500);
    mixer.update(0.0);
    EXPECT_FALSE(mixer.is_playing(v));
    EXPECT_EQ(out.events().front().source, "assets/audio/hit.ogg");
}

TEST_F(EffectCacheTest, MissingOrBrokenEffectGivesAnErrorAndIsNotKept) {
    SoundCache cache;
    // A missing file, a file that does not decode, and a path that climbs above the mounted root.
    for (const char* path : {"assets/audio/none.ogg", "assets/audio/broken.ogg", "../hit.ogg"}) {
        std::string error;
        EXPECT_EQ(cache.load(path, &error), nullptr) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_FALSE(cache.contains(path));
    }
    EXPECT_EQ(cache.size(), 0u);
}

}  // namespace
