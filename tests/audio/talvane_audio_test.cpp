/*
 * Drives TalvaneAudio through the shared fixture and checks what reaches the mixer, the recording
 * backend, the settings file and the vibrator. Adding the bank to the tree makes it the instance
 * that the static sfx, sfx_at and vibrate calls go to, and removing it ends that. Time is
 * simulated: set_ticks_msec moves the clock for the repeat guard, while run_for steps the frames
 * that carry the fades. Tests that depend on stored settings write settings.cfg before the bank
 * reads it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "audio/sound_bank_fixture.h"
#include "audio/talvane_settings_store.h"
#include "engine/audio/vibrator.h"
#include "engine/core/platform.h"
#include "engine/core/settings_file.h"
#include "engine/core/user_options.h"

namespace {

// Reads in binary so that contents compare byte for byte. A file that cannot be opened gives an
// empty string.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces any earlier content. The temporary stream closes at the end of the statement, so the
// text is on disk before the next one runs.
void write_file(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The guard counts from the last sound that started, not from the last request. The calls at 1030
// ms are refused, and the one at 1050 ms passes because it is 50 ms after the start at 1000; had
// the refusals restarted the guard, it would be only 20 ms after.
TEST_F(SoundBankTest, RepeatGuardIsPerNameAndSharedByBothKindsOfPlay) {
    add_bank();
    runner.clock().set_ticks_msec(1000);
    TalvaneAudio::sfx("hit");
    EXPECT_EQ(started(), 1) << "0 ms";
    runner.clock().set_ticks_msec(1030);
    TalvaneAudio::sfx("hit");
    TalvaneAudio::sfx_at("hit", {10, 10});
    EXPECT_EQ(started(), 1) << "30 ms: guarded, on screen and in the world alike";
    TalvaneAudio::sfx("chop");
    EXPECT_EQ(started(), 2) << "another name is not held back";
    runner.clock().set_ticks_msec(1050);
    TalvaneAudio::sfx_at("hit", {10, 10});
    EXPECT_EQ(started(), 3) << "50 ms after the first";

    const VoiceEvent& at = backend.events().back();
    EXPECT_TRUE(at.positional);
    EXPECT_EQ(at.bus, "Effets");
    EXPECT_DOUBLE_EQ(at.volume_db, -2.0) << "the name's own gain";
    EXPECT_GE(at.pitch, 0.93);
    EXPECT_LE(at.pitch, 1.07);

    // An unknown name is ignored and starts no voice.
    TalvaneAudio::sfx("no_such_sound");
    EXPECT_EQ(started(), 3);
}

TEST_F(SoundBankTest, EleventhEffectInterruptsTheFirstPoolPlayer) {
    TalvaneAudio& bank = add_bank();
    std::vector<VoiceId> first;
    for (int i = 0; i < TalvaneAudio::POOL_SIZE; ++i) {
        // Steps of 100 ms keep each click clear of the 50 ms repeat guard.
        runner.clock().set_ticks_msec(100 * i);
        bank.play("click", -3.0);
        first.push_back(bank.pool_voice(i));
    }
    for (VoiceId v : first) ASSERT_TRUE(mixer.is_playing(v));
    EXPECT_DOUBLE_EQ(*mixer.volume_db(first[0]), -9.0) << "-6 dB of its own and -3 asked for";

    runner.clock().set_ticks_msec(2000);
    bank.play("click");
    // With the pool full, the next effect goes back to slot 0 and stops the voice there. The slot
    // then holds a new voice id, the other voices play on, and the total stays at POOL_SIZE.
    EXPECT_FALSE(mixer.is_playing(first[0]));
    EXPECT_NE(bank.pool_voice(0), first[0]);
    EXPECT_TRUE(mixer.is_playing(bank.pool_voice(0)));
    for (int i = 1; i < TalvaneAudio::POOL_SIZE; ++i) EXPECT_TRUE(mixer.is_playing(first[size_t(i)])) << i;
    EXPECT_EQ(mixer.playing_count(), TalvaneAudio::POOL_SIZE);
}

TEST_F(SoundBankTest, PositionedEffectIsHeardWithinItsRange) {
    TalvaneAudio& bank = add_bank();
    mixer.set_listener({0, 0});
    bank.play_at("chop", {1000, 0});
    bank.play_at("mine", {100, 0});
    backend.render(2048);
    // Only the mine, 100 px away, reaches the listener: (1 - 100/340)^1.6 of its level.
    float peak = 0.0f;
    for (size_t i = 0; i < backend.frames(); ++i) peak = std::max(peak, std::fabs(backend.left(i)));
    EXPECT_GT(peak, 0.0f);
    // The tone peaks at 0.5, so the bound is 0.5 * 0.573 * 0.81 + 0.02, about 0.25. The factor
    // 0.81 sits just above the bus volume of 0.8, and the added 0.02 is tolerance.
    EXPECT_LT(peak, 0.5f * std::pow(1.0 - 100.0 / 340.0, 1.6) * 0.81 + 0.02) << "the effects bus is at 0.8";
}

TEST_F(SoundBankTest, CrossFadeRunsOnWhileTheTreeIsPaused) {
    TalvaneAudio& bank = add_bank();
    tree.set_paused(true);
    bank.play_music("ile");
    const VoiceId ile = bank.music_voice(bank.active_music());
    EXPECT_DOUBLE_EQ(*mixer.volume_db(ile), -40.0);
    runner.run_for(2.0, 60);
    EXPECT_DOUBLE_EQ(*mixer.volume_db(ile), 0.0);

    bank.play_music("ile");
    EXPECT_EQ(started(), 1) << "the current track again changes nothing";

    bank.play_music("veillee");
    EXPECT_EQ(bank.current_track(), "veillee");
    const VoiceId veillee = bank.music_voice(bank.active_music());
    ASSERT_NE(veillee, ile);
    // Sampled every 0.4 s: the new track climbs from -40 dB, the old falls to -60 dB.
    for (int step = 0; step <= 4; ++step) {
        const double t = 0.4 * step;
        EXPECT_NEAR(*mixer.volume_db(veillee), -40.0 + 40.0 * t / 1.6, 0.05) << t;
        // The last step falls at 1.6 s, where the old voice may already be stopped, so its volume
        // is no longer read.
        if (step < 4) EXPECT_NEAR(*mixer.volume_db(ile), -60.0 * t / 1.6, 0.05) << t;
        runner.run_for(0.4, 60);
    }
    EXPECT_FALSE(mixer.is_playing(ile)) << "stopped at the end of its fade";
    EXPECT_TRUE(mixer.is_playing(veillee));

    // An unknown track name leaves the current track in place.
    bank.play_music("nowhere");
    EXPECT_EQ(bank.current_track(), "veillee");
}

// Each change comes 0.5 s into a fade of 1.6 s, so fades overlap. A count of one at the end shows
// that the interrupted tracks were stopped, not merely turned down.
TEST_F(SoundBankTest, QuickChangesEndWithOnlyTheLastTrack) {
    TalvaneAudio& bank = add_bank();
    bank.play_music("ile");
    runner.run_for(0.5, 60);
    bank.play_music("exploration");
    runner.run_for(0.5, 60);
    bank.play_music("clairiere");
    runner.run_for(2.0, 60);
    EXPECT_EQ(mixer.playing_count(), 1);
    EXPECT_DOUBLE_EQ(*mixer.volume_db(bank.music_voice(bank.active_music())), 0.0);
    // Track names and file names differ: "clairiere" plays bourg.ogg.
    EXPECT_EQ(mixer.stream(bank.music_voice(bank.active_music()))->path(), "assets/licensed/cc0_music/bourg.ogg");
}

// The strength scales the amplitude: 0.4 lowers the level by 20 * log10(0.4), about 8 dB, from
// -9.1 to -17.1.
TEST_F(SoundBankTest, RainFollowsTheWeather) {
    TalvaneAudio& bank = add_bank();
    bank.set_rain(1.0);
    ASSERT_TRUE(mixer.is_playing(bank.rain_voice()));
    EXPECT_NEAR(*mixer.volume_db(bank.rain_voice()), -9.1, 0.05);
    bank.set_rain(0.4);  // indoors
    EXPECT_NEAR(*mixer.volume_db(bank.rain_voice()), -17.1, 0.05);
    EXPECT_EQ(started(), 1) << "one loop, made louder or quieter";
    // A strength this close to zero stops the loop instead of leaving it running unheard.
    bank.set_rain(0.005);
    EXPECT_FALSE(mixer.is_playing(bank.rain_voice()));
    // NaN must not start a new loop, so the count of started voices stays at one.
    bank.set_rain(std::nan(""));
    EXPECT_EQ(started(), 1);
}

// By default set_volumes also saves, and it must keep sections it does not own, here display and
// chat. A volume of 0 mutes its bus, while 0.5 becomes 20 * log10(0.5), about -6.02 dB.
TEST_F(SoundBankTest, VolumesGoToTheBusesAndKeepTheOtherSections) {
    write_file(data.file("settings.cfg"),
               "[display]\nvivid_colors=false\n[chat]\nignored=[\"Ana\", \"Bo\"]\n");
    TalvaneAudio& bank = add_bank();
    bank.set_volumes(0.0, 0.5);
    EXPECT_EQ(mixer.bus_muted("Musique"), true);
    EXPECT_NEAR(*mixer.bus_volume_db("Effets"), -6.02, 0.01);
    EXPECT_EQ(mixer.bus_muted("Effets"), false);

    SettingsFile file;
    ASSERT_TRUE(file.load(data.file("settings.cfg")));
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(file.get_real("audio", "music", -1), 0.0);
    EXPECT_EQ(file.get_real("audio", "effects", -1), 0.5);
    EXPECT_FALSE(file.get_bool("display", "vivid_colors", true));
    EXPECT_EQ(file.get_list("chat", "ignored"), (SettingsFile::List{"Ana", "Bo"}));

    // Out-of-range volumes are clamped to 0..1, so 3.0 becomes 1.0 and -1.0 becomes 0, which mutes
    // the bus.
    bank.set_volumes(3.0, -1.0, false);
    EXPECT_EQ(bank.music_volume(), 1.0);
    EXPECT_EQ(*mixer.bus_volume_db("Effets"), -80.0) << "never below -80 dB";
    EXPECT_EQ(mixer.bus_muted("Effets"), true);
    ASSERT_TRUE(file.load(data.file("settings.cfg")));
    EXPECT_EQ(file.get_real("audio", "music", -1), 0.0) << "not written without persist";
}

// When the file cannot be parsed, the bank starts from its defaults and does not save over it.
// Changes still apply in memory, and the file keeps its exact bytes.
TEST_F(SoundBankTest, UnreadableSettingsFileIsNeverWrittenOver) {
    const std::string garbled = "[audio\nthis is no setting\n";
    write_file(data.file("settings.cfg"), garbled);
    TalvaneAudio& bank = add_bank();
    EXPECT_EQ(bank.music_volume(), 0.6);
    bank.set_volumes(0.2, 0.3);
    bank.set_vibration(false);
    EXPECT_EQ(bank.sfx_volume(), 0.3) << "kept for this run";
    EXPECT_EQ(read_file(data.file("settings.cfg")), garbled);
}

// A music value that is text or NaN discards the effects value too, so 0.3 is ignored and the
// defaults 0.6 and 0.8 stay. A missing music key is not an error: the default stands in and 0.3 is
// used. Numbers out of range are clamped, and vibration is judged apart from the volumes.
TEST_F(SoundBankTest, LoadSettingsTakesBothVolumesOrNeither) {
    struct Case {
        const char* text;
        double music, effects;
        bool vibration;
    };
    const Case cases[] = {
        {"", 0.6, 0.8, true},
        {"[audio]\nmusic=0.25\neffects=1\n[device]\nvibration=false\n", 0.25, 1.0, false},
        {"[audio]\nmusic=\"fort\"\neffects=0.3\n", 0.6, 0.8, true},
        {"[audio]\nmusic=nan\neffects=0.3\n", 0.6, 0.8, true},
        {"[audio]\neffects=0.3\n[device]\nvibration=\"oui\"\n", 0.6, 0.3, true},
        {"[audio]\nmusic=4.0\neffects=0.3\n", 1.0, 0.3, true},
    };
    for (const Case& c : cases) {
        write_file(data.file("settings.cfg"), c.text);
        // This bank stays outside the tree, so load_settings is called directly.
        TalvaneAudio bank(false);
        bank.load_settings();
        EXPECT_EQ(bank.music_volume(), c.music) << c.text;
        EXPECT_EQ(bank.sfx_volume(), c.effects) << c.text;
        EXPECT_EQ(bank.vibration(), c.vibration) << c.text;
    }
}

// A silent bank still remembers its current track, so code that asks for it works the same without
// sound. The bus checks at the end read the mixer's untouched state: 0 dB and not muted.
TEST_F(SoundBankTest, SilentBankTracksTheMusicButNeverTouchesTheMixer) {
    TalvaneAudio& bank = add_bank(true);
    runner.run_for(0.1, 60);
    bank.play("chop");
    TalvaneAudio::sfx_at("mine", {0, 0});
    bank.play_music("ile");
    bank.set_rain(1.0);
    bank.set_volumes(0.0, 0.5, false);
    EXPECT_EQ(bank.current_track(), "ile");
    EXPECT_TRUE(backend.events().empty());
    EXPECT_EQ(mixer.playing_count(), 0);
    EXPECT_EQ(*mixer.bus_volume_db("Effets"), 0.0);
    EXPECT_EQ(mixer.bus_muted("Musique"), false);
}

// A missing display silences the bank whatever the switches say. With a display, --test-mode
// silences it unless --test-audio is given too.
TEST(SoundBankSilence, DecidedByTheDisplayAndTheTestSwitches) {
    struct Case {
        bool display;
        std::vector<std::string> args;
        bool silent;
    };
    const Case cases[] = {
        {false, {}, true},
        {true, {}, false},
        {true, {"--test-mode"}, true},
        {true, {"--test-mode", "--test-audio"}, false},
        {false, {"--test-mode", "--test-audio"}, true},
    };
    for (const Case& c : cases) {
        Platform platform = c.display ? Platform::desktop_for_tests() : Platform::of_build();
        platform.display = c.display;
        EXPECT_EQ(TalvaneAudio::create(platform, UserOptions(c.args))->silent(), c.silent) << c.args.size();
    }
}

// Stands in for the device and keeps each request, so tests can check both duration and amplitude.
class RecordingVibrator final : public Vibrator {
public:
    bool vibrate(int milliseconds, double amplitude) override {
        calls.push_back({milliseconds, amplitude});
        return true;
    }
    std::vector<std::pair<int, double>> calls;
};

TEST_F(SoundBankTest, VibrationHonoursTheSwitchAndOnlyShakesHandhelds) {
    RecordingVibrator device;
    Platform phone = Platform::phone_for_tests();
    tree.services().vibrator = &device;
    tree.services().platform = &phone;
    int told = 0;
    TalvaneAudio::install_vibrate_sink([&](int) { ++told; });
    TalvaneAudio& bank = add_bank();

    TalvaneAudio::vibrate(45);
    ASSERT_EQ(device.calls.size(), 1u);
    EXPECT_EQ(device.calls[0], (std::pair<int, double>{45, 0.5}));

    bank.set_vibration(false);
    TalvaneAudio::vibrate(45);
    EXPECT_EQ(device.calls.size(), 1u);
    // Two calls but one notice: the switch holds back the sink as well as the device.
    EXPECT_EQ(told, 1);
    SettingsFile file;
    ASSERT_TRUE(file.load(data.file("settings.cfg")));
    EXPECT_FALSE(file.get_bool("device", "vibration", true));

    bank.set_vibration(true);
    // The services hold a pointer to this object, so the change applies without installing it
    // again.
    phone.mobile = false;
    TalvaneAudio::vibrate(45);
    EXPECT_EQ(device.calls.size(), 1u) << "a desktop does not shake";
    // The sink is installed statically and refers to the local counter, so it must be cleared
    // before that counter goes out of scope.
    TalvaneAudio::install_vibrate_sink({});
}

TEST_F(SoundBankTest, BankIsTheInstanceOnlyWhileInTheTree) {
    EXPECT_EQ(TalvaneAudio::instance(), nullptr);
    TalvaneAudio& bank = add_bank();
    EXPECT_EQ(TalvaneAudio::instance(), &bank);
    bank.play_music("ile");
    bank.set_rain(1.0);
    bank.play_at("chop", {0, 0});
    EXPECT_EQ(mixer.playing_count(), 3);
    // Ownership comes back into gone, so the bank still exists during the checks below. Leaving
    // the tree, not destruction, clears the instance and stops the music, the rain and the effect.
    auto gone = tree.root()->remove_child(&bank);
    EXPECT_EQ(TalvaneAudio::instance(), nullptr);
    EXPECT_EQ(mixer.playing_count(), 0) << "everything it played stops with it";
    // Without an instance the static call does nothing.
    TalvaneAudio::sfx("chop");
    EXPECT_EQ(mixer.playing_count(), 0);
}

}  // namespace
