/*
 * Drives Mixer without a sound device: RecordingAudioBackend keeps the frames it renders, so the
 * tests play constant sounds and then read levels or count the frames that are not zero. Calls on
 * the mixer are heard in the next render(), and gain changes glide, so levels are read after twice
 * GAIN_GLIDE_FRAMES. The backend also records voice events such as finished and stolen, whose
 * order the pool tests rely on. Table-driven cases that measure output build their own backend and
 * mixer, so that frames and events start from zero.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_math.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/test_sounds.h"

namespace {

class MixerTest : public ::testing::Test {
protected:
    // Declared before the mixer that is built on it: members are constructed in this order and
    // destroyed in reverse, so the backend outlives the mixer.
    RecordingAudioBackend backend;
    Mixer mixer{backend};

    // The output level once glides have settled.
    float settled_level() {
        // This also moves playback forward, so it suits looping sounds; a short one could end
        // before the level is read.
        backend.render(Mixer::GAIN_GLIDE_FRAMES * 2);
        return backend.left(backend.frames() - 1);
    }
    // Frames with sound from `start` on.
    size_t sounding_frames(size_t start) const {
        size_t count = 0;
        // Counts frames rather than finding the last one, so a silent gap shortens the result
        // without being located.
        for (size_t i = start; i < backend.frames(); ++i) count += backend.left(i) != 0.0f;
        return count;
    }
};

TEST_F(MixerTest, BusLevelsInDecibelsMultiplyAlongTheRoute) {
    // Decibels add where gains multiply: in the second case -6 for the master, -6 for the bus and
    // -3 for the voice make -15.
    struct Case {
        const char* what;
        double master_db, music_db, effects_db;
        bool mute_master, mute_effects;
        double voice_db;
        double expected_db;  // -inf: silent
    };
    // Minus infinity decibels stands for a gain of 0, so the muted cases go through the same
    // formula as the others.
    const double silent = -INFINITY;
    const Case cases[] = {
        {"effects bus", 0, 0, -6, false, false, 0, -6},
        {"master, bus and voice add up", -6, 0, -6, false, false, -3, -15},
        {"another bus does not leak in", 0, -20, 0, false, false, 0, 0},
        {"muted effects", 0, 0, 0, false, true, 0, silent},
        {"muted master", 0, 0, 0, true, false, 0, silent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingAudioBackend out;
        Mixer m(out);
        VoiceId v = m.play(constant_sound(0.5f, 100, 44100), {.bus = Mixer::EFFECTS_BUS, .loop = true});
        ASSERT_TRUE(v.valid());
        out.render(16);
        // Changed while the voice plays: the new levels reach it.
        ASSERT_TRUE(m.set_bus_volume_db(Mixer::MASTER_BUS, c.master_db));
        ASSERT_TRUE(m.set_bus_volume_db(Mixer::MUSIC_BUS, c.music_db));
        ASSERT_TRUE(m.set_bus_volume_db(Mixer::EFFECTS_BUS, c.effects_db));
        m.set_bus_mute(Mixer::MASTER_BUS, c.mute_master);
        m.set_bus_mute(Mixer::EFFECTS_BUS, c.mute_effects);
        m.set_volume_db(v, c.voice_db);
        out.render(Mixer::GAIN_GLIDE_FRAMES * 2);
        EXPECT_NEAR(out.left(out.frames() - 1), 0.5 * audio::db_to_gain(c.expected_db), 1e-6);
        EXPECT_EQ(out.left(out.frames() - 1), out.right(out.frames() - 1));
    }
}

TEST_F(MixerTest, AddedBusSendsThroughItsTarget) {
    ASSERT_TRUE(mixer.add_bus("Pluie", Mixer::EFFECTS_BUS));
    EXPECT_FALSE(mixer.add_bus("Pluie")) << "name taken";
    EXPECT_FALSE(mixer.add_bus("Vent", "Nulle part")) << "unknown target";
    mixer.set_bus_volume_db("Pluie", -10);
    mixer.set_bus_volume_db(Mixer::EFFECTS_BUS, -6);
    mixer.play(constant_sound(0.5f, 100), {.bus = "Pluie", .loop = true});
    // -10 on the added bus and -6 on its target make -16.
    EXPECT_NEAR(settled_level(), 0.5 * audio::db_to_gain(-16), 1e-6);
    std::string error;
    // The refused add_bus() must not have left a "Vent" bus behind, so playing on it fails and the
    // reason names it.
    EXPECT_FALSE(mixer.play(constant_sound(0.5f, 100), {.bus = "Vent"}, &error).valid());
    EXPECT_NE(error.find("Vent"), std::string::npos);
}

TEST_F(MixerTest, PitchAndSourceRateSetHowFastASoundPlays) {
    struct Case {
        double pitch;
        int source_rate;
        double expected_frames;
    };
    // Expected length is 1000 * 44100 / source rate / pitch. At pitch 1.5 that is 666.7, hence
    // 667; at pitch 0.5 from 88200 Hz the two effects cancel and 1000 remain.
    const Case cases[] = {{1.0, 44100, 1000}, {2.0, 44100, 500}, {0.5, 44100, 2000},
                          {1.5, 44100, 667}, {1.0, 22050, 2000}, {0.5, 88200, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " from " << c.source_rate << " Hz");
        RecordingAudioBackend out;
        Mixer m(out);
        VoiceId v = m.play(constant_sound(0.5f, 1000, c.source_rate), {.pitch = c.pitch});
        // Longer than the slowest case, which lasts 2000 frames, so the sound has ended in each of
        // them.
        out.render(5000);
        size_t sounding = 0;
        for (size_t i = 0; i < out.frames(); ++i) sounding += out.left(i) != 0.0f;
        EXPECT_NEAR(static_cast<double>(sounding), c.expected_frames, 1.0);
        // A step of zero seconds lets the mixer notice the ended voice without moving its clock.
        m.update(0.0);
        EXPECT_FALSE(m.is_playing(v));
        ASSERT_EQ(out.events().size(), 2u);
        EXPECT_EQ(out.events()[1].kind, VoiceEvent::Kind::finished);
    }
}

TEST_F(MixerTest, PitchChangedMidwayChangesWhatIsLeft) {
    VoiceId v = mixer.play(constant_sound(0.5f, 1000));
    backend.render(400);  // 400 source frames at pitch 1
    ASSERT_TRUE(mixer.set_pitch(v, 2.0));
    EXPECT_FALSE(mixer.set_pitch(v, 0.0));
    EXPECT_FALSE(mixer.set_pitch(v, NAN));
    backend.render(1000);
    // 400 frames at pitch 1 leave 600 source frames, which last 300 at pitch 2. The refused
    // pitches 0 and NaN must leave 2 in force.
    EXPECT_NEAR(static_cast<double>(sounding_frames(0)), 400 + 300, 1.0);
}

TEST_F(MixerTest, PositionalVoiceFadesWithDistanceAndIsSilentBeyondItsRange) {
    const double range = 340.0, exponent = 1.6;
    const double distances[] = {0.0, 170.0, 339.0, 340.0, 1000.0};
    for (double d : distances) {
        SCOPED_TRACE(testing::Message() << "at " << d << " px");
        RecordingAudioBackend out;
        Mixer m(out);
        m.set_listener({100.0, 50.0});
        m.play(constant_sound(0.5f, 100),
               {.loop = true, .position = Vec2{100.0, 50.0 + d}, .max_distance = range, .attenuation = exponent});
        out.render(64);
        // At 170 px the voice is at half its range: 0.5 to the power 1.6 is about 0.33, so the
        // level is about 0.165. The range itself already counts as outside, so 340 px gives
        // silence.
        double expected = d < range ? 0.5 * std::pow(1.0 - d / range, exponent) : 0.0;
        EXPECT_NEAR(out.left(63), expected, 1e-6);
    }
}

TEST_F(MixerTest, PositionalVoiceKeepsPlayingOutOfRangeAndReturnsWhenTheListenerComesBack) {
    VoiceId v = mixer.play(constant_sound(0.5f, 100),
                           {.loop = true, .position = Vec2{0.0, 0.0}, .max_distance = 340.0, .attenuation = 1.0});
    EXPECT_NEAR(settled_level(), 0.5, 1e-6);
    // 400 px is beyond the range of 340, so the output is exactly zero while the voice keeps its
    // slot.
    mixer.set_listener({400.0, 0.0});
    EXPECT_EQ(settled_level(), 0.0f);
    EXPECT_TRUE(mixer.is_playing(v));
    ASSERT_TRUE(mixer.set_position(v, {230.0, 0.0}));
    // The listener is still at 400, so the distance is 170: half the range with exponent 1 halves
    // 0.5 to 0.25.
    EXPECT_NEAR(settled_level(), 0.25, 1e-6);
}

TEST_F(MixerTest, FullPoolStealsTheOldestSoundThatDoesNotLoop) {
    RecordingAudioBackend out;
    Mixer m(out, 3);
    auto sound = constant_sound(0.1f, 10'000);
    VoiceId music = m.play(sound, {.loop = true});
    VoiceId first = m.play(sound);
    VoiceId second = m.play(sound);
    // The fourth sound in a pool of three. The looping music is older than `first` but is spared,
    // so `first` gives up its slot.
    VoiceId third = m.play(sound);
    EXPECT_TRUE(m.is_playing(music));
    EXPECT_FALSE(m.is_playing(first));
    EXPECT_FALSE(m.set_volume_db(first, -3)) << "a stolen id no longer reaches its old slot";
    EXPECT_TRUE(m.is_playing(second));
    EXPECT_TRUE(m.is_playing(third));
    // The slot number is reused while the old id is refused, so a slot alone does not identify a
    // voice; compare whole ids.
    EXPECT_EQ(third.slot, first.slot);
    // Three starts, then the theft, then the start of the new voice: the stolen event comes before
    // the one that replaces it.
    ASSERT_EQ(out.events().size(), 5u);
    EXPECT_EQ(out.events()[3].kind, VoiceEvent::Kind::stolen);
    EXPECT_EQ(out.events()[3].voice, first);

    // Every voice looping: the oldest goes.
    RecordingAudioBackend out2;
    Mixer loops(out2, 2);
    VoiceId a = loops.play(sound, {.loop = true});
    VoiceId b = loops.play(sound, {.loop = true});
    VoiceId c = loops.play(sound, {.loop = true});
    EXPECT_FALSE(loops.is_playing(a));
    EXPECT_TRUE(loops.is_playing(b));
    EXPECT_TRUE(loops.is_playing(c));
}

TEST_F(MixerTest, FinishedVoiceFreesItsSlotForTheNextSound) {
    RecordingAudioBackend out;
    Mixer m(out, 1);
    VoiceId shortie = m.play(constant_sound(0.1f, 10));
    // The 10 frames are over, but no update() has run. play() itself must notice that before it
    // looks for a voice to steal from the single slot.
    out.render(32);
    VoiceId next = m.play(constant_sound(0.1f, 10));
    ASSERT_EQ(out.events().size(), 3u);
    EXPECT_EQ(out.events()[1].kind, VoiceEvent::Kind::finished) << "not stolen: it had ended";
    EXPECT_EQ(out.events()[1].voice, shortie);
    EXPECT_TRUE(m.is_playing(next));
}

TEST_F(MixerTest, BadPlayOptionsAreRefusedWithAReason) {
    // Each entry breaks one rule and leaves the other options at their defaults. A range of zero
    // is refused because distance divided by range would have no value.
    const PlayOptions cases[] = {
        {.pitch = 0.0},
        {.pitch = Mixer::MAX_PITCH * 2},
        {.volume_db = NAN},
        {.position = Vec2{0, 0}, .max_distance = 0.0},
        {.position = Vec2{NAN, 0}},
    };
    for (const PlayOptions& o : cases) {
        std::string error;
        EXPECT_FALSE(mixer.play(constant_sound(0.1f, 10), o, &error).valid());
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(mixer.play(nullptr, {}, &error).valid());
    EXPECT_FALSE(error.empty());
    // Refused calls must not leave a voice behind in the pool.
    EXPECT_EQ(mixer.playing_count(), 0);
}

}  // namespace
