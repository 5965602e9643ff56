#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/sound_cache.h"
#include "engine/audio/voice_id.h"
#include "engine/core/det_rng.h"
#include "engine/core/vec2.h"
#include "engine/scene/node.h"

class Mixer;
class UserOptions;
struct Platform;

// The game's sound bank, the scene's "Audio" node: named effects screen-wide
// from a pool of ten players or positioned in the world, the music of the
// player's place with cross-fades, the rain loop, the buses "Musique" and
// "Effets" with their volumes, and the vibration switch.
//
// World objects reach it through the static entry points so that they never
// need to know whether a bank exists: on a dedicated server none does and
// every request is dropped. It plays on the tree's mixer
// (`services().mixer`); a silent bank (no display, or a test run that did not
// ask for sound) and a bank on a tree without a mixer never touch it but keep
// the same bookkeeping (`current_track`, volumes, settings).
class TalvaneAudio final : public Node {
public:
    static constexpr const char* NODE_NAME = "Audio";
    static constexpr int POOL_SIZE = 10;
    static constexpr int64_t REPEAT_GUARD_MSEC = 45;
    static constexpr double HEARING_RANGE = 340.0;
    static constexpr double ATTENUATION = 1.6;
    static constexpr double MUSIC_START_DB = -40.0;
    static constexpr double MUSIC_OUT_DB = -60.0;
    static constexpr double DEFAULT_MUSIC_VOLUME = 0.6;
    static constexpr double DEFAULT_SFX_VOLUME = 0.8;
    static constexpr double VIBRATION_AMPLITUDE = 0.5;

    explicit TalvaneAudio(bool silent);
    ~TalvaneAudio() override;

    // The bank the game scene adds on every run but a dedicated server:
    // silent without a display, or under "--test-mode" without "--test-audio".
    static std::unique_ptr<TalvaneAudio> create(const Platform& platform, const UserOptions& options);
    static bool silent_for(const Platform& platform, const UserOptions& options);

    // The live bank: set while one is in the tree.
    static TalvaneAudio* instance() { return _instance; }

    // --- Static entry points, safe with or without a bank. ---

    // Plays the named effect at a world point, heard within HEARING_RANGE.
    static void sfx_at(std::string_view name, Vec2 point, double gain = 0.0);
    // Screen-wide effects (the interface's "click"), heard the same wherever
    // the listener is.
    static void sfx(std::string_view name, double gain = 0.0);
    // A short buzz of a handheld device (the player's own hurt: 45 ms). Every
    // vibration of the game comes through here: with a bank whose switch is
    // off nothing vibrates, and only a mobile platform's device does.
    static void vibrate(int milliseconds);

    // Observers of every request, for tests and tools: each is told of the
    // request whether or not a bank plays it. An empty one removes it.
    using SfxSink = std::function<void(std::string_view name, Vec2 point, double gain)>;
    using ScreenSfxSink = std::function<void(std::string_view name, double gain)>;
    using VibrateSink = std::function<void(int milliseconds)>;
    static void install_sfx_sink(SfxSink sink);
    static void install_screen_sfx_sink(ScreenSfxSink sink);
    static void install_vibrate_sink(VibrateSink sink);

    // --- The bank. ---

    // A screen-wide effect from the pool: nothing for an unknown name or one
    // played less than REPEAT_GUARD_MSEC ago.
    void play(std::string_view name, double gain = 0.0);
    // A positioned effect on its own short-lived voice.
    void play_at(std::string_view name, Vec2 point, double gain = 0.0);
    // Cross-fades to the track of a place key; the same key again or an
    // unknown one does nothing.
    void play_music(std::string_view key);
    // The rain loop at the weather's strength, 0-1; 0.01 or less stops it.
    void set_rain(double level);
    // Volumes 0-1, applied to the buses; with `persist` written to the
    // settings file.
    void set_volumes(double music, double effects, bool persist = true);
    void set_vibration(bool enabled);
    // Reads the volumes and the vibration switch from the settings file and
    // applies the volumes; a file that does not read leaves the current ones.
    void load_settings();

    bool silent() const { return _silent; }
    double music_volume() const { return _music_volume; }
    double sfx_volume() const { return _sfx_volume; }
    bool vibration() const { return _vibration; }
    const std::string& current_track() const { return _current_track; }
    int active_music() const { return _active_music; }

    // The voices it plays on, for the mixer to be asked about them.
    VoiceId music_voice(int index) const { return _music[static_cast<size_t>(index & 1)]; }
    VoiceId pool_voice(int index) const { return _pool[static_cast<size_t>(index)]; }
    VoiceId rain_voice() const { return _rain; }
    // Seeds the variant and pitch draws (tests).
    void seed(uint64_t value) { _rng.seed(value); }

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

private:
    // The guard and the variant draw shared by both kinds of play; the game
    // path of the variant, or empty.
    std::string pick(std::string_view name, double* gain_db);
    Mixer* mixer() const;
    void apply_volumes();
    void buzz(int milliseconds);
    void stop_everything();

    static TalvaneAudio* _instance;

    bool _silent;
    double _music_volume = DEFAULT_MUSIC_VOLUME;
    double _sfx_volume = DEFAULT_SFX_VOLUME;
    bool _vibration = true;
    std::array<VoiceId, 2> _music{};
    int _active_music = 0;
    std::string _current_track;
    std::array<VoiceId, POOL_SIZE> _pool{};
    VoiceId _rain;
    std::vector<VoiceId> _positioned;
    std::unordered_map<std::string, int64_t> _last_played;
    det::Rng _rng;
    SoundCache _sounds;
};
