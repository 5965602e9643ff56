/*
 * Plays music and an effect through the sound bank and mixer into a backend that records samples,
 * then bounds the RMS and peak level of chosen stretches. Each stretch is marked by the backend's
 * frame count before and after it is rendered. Scene frames and rendering advance together, so
 * fades driven by the scene line up with the recorded sound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/talvane_audio.h"
#include "engine/audio/mixer.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"
#include "engine/vfs/game_data.h"
#include "support/temp_dir.h"

namespace {

// Decibels relative to full scale: a sample of 1.0 is 0 dB and 0.5 is about -6 dB.
struct Levels {
    double rms_db;
    double peak_db;
};

// Pools both channels over the half-open range from..to, hence the division by twice its length;
// the range must not be empty. The floor of 1e-9 keeps log10 finite, so pure silence reads -180
// dB.
Levels measure(const RecordingAudioBackend& out, size_t from, size_t to) {
    double sum = 0.0, peak = 0.0;
    for (size_t i = from; i < to; ++i) {
        for (float s : {out.left(i), out.right(i)}) {
            sum += double(s) * s;
            peak = std::max(peak, double(std::fabs(s)));
        }
    }
    const double rms = std::sqrt(sum / double(2 * (to - from)));
    return {20.0 * std::log10(std::max(rms, 1e-9)), 20.0 * std::log10(std::max(peak, 1e-9))};
}

// The shipped village music and a chop, mixed by the bank at its default
// volumes as a player hears them: loud enough to hear and never clipping.
TEST(SoundBankLevels, VillageMusicAndChopFromTheShippedFiles) {
    ScopedDataDir data;
    GameData::shutdown();
    ASSERT_EQ(GameData::mount_base(), "");
    RecordingAudioBackend out;
    Mixer mixer(out);
    SceneTree tree;
    tree.services().mixer = &mixer;
    HeadlessRunner runner(tree);
    TalvaneAudio& bank = *tree.root()->add_child(std::make_unique<TalvaneAudio>(false));

    const auto run = [&](double seconds) {
        const int frames = int(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            runner.frame(1.0 / 60);
            // Renders one sixtieth of a second of sound for each scene frame.
            out.render(out.sample_rate() / 60);
        }
    };
    bank.play_music("clairiere");
    run(2.0);  // past the fade-in
    const size_t music_from = out.frames();
    run(3.0);
    const Levels music = measure(out, music_from, out.frames());

    const size_t chop_from = out.frames();
    bank.play("chop");
    run(0.5);
    const Levels with_chop = measure(out, chop_from, out.frames());
    bank.play_music("veillee");  // fades the village out, for the chop alone
    run(2.0);
    const size_t alone_from = out.frames();
    // Mutes the music so that only the chop is measured; the final false keeps these volumes out
    // of the settings file.
    bank.set_volumes(0.0, 0.8, false);
    // Puts a second on the clock so the repeat guard cannot hold back the second chop.
    runner.clock().advance(1.0);
    bank.play("chop");
    run(0.5);
    const Levels chop = measure(out, alone_from, out.frames());

    std::printf("village music: rms %.1f dBFS, peak %.1f dBFS\n", music.rms_db, music.peak_db);
    std::printf("music with a chop: rms %.1f dBFS, peak %.1f dBFS\n", with_chop.rms_db, with_chop.peak_db);
    std::printf("chop alone: rms %.1f dBFS, peak %.1f dBFS\n", chop.rms_db, chop.peak_db);
    EXPECT_GT(music.rms_db, -40.0);
    EXPECT_LT(music.peak_db, 0.0);
    EXPECT_GT(chop.peak_db, -30.0);
    EXPECT_LT(with_chop.peak_db, 0.0);
    GameData::shutdown();
}

}  // namespace
