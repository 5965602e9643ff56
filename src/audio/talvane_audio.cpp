/*
 * Turns named requests into voices on the scene tree's mixer and keeps the volumes, the vibration
 * switch and the chosen track. The static entry points forward to the bank registered in
 * _instance, then call an installed sink. Both kinds of effect go through pick(), which refuses
 * quick repeats and draws a variant, before the file is loaded and played. Code that touches the
 * mixer first asks mixer(), whose null answer makes a silent or detached bank skip playback.
 * Entering the tree registers the bank, adds the buses and loads the settings, in that order,
 * because loading ends by applying volumes to those buses.
 */
#include "audio/talvane_audio.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/talvane_settings_store.h"
#include "audio/talvane_sound_table.h"
#include "engine/audio/mixer.h"
#include "engine/audio/music_stream.h"
#include "engine/audio/vibrator.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/settings_file.h"
#include "engine/core/user_options.h"
#include "engine/scene/scene_tree.h"

namespace {

constexpr const char* AUDIO_SECTION = "audio";
constexpr const char* MUSIC_KEY = "music";
constexpr const char* EFFECTS_KEY = "effects";
constexpr const char* DEVICE_SECTION = "device";
constexpr const char* VIBRATION_KEY = "vibration";

// A bus at this volume or lower is muted rather than merely quiet.
constexpr double MUTE_AT = 0.001;
// The lowest volume turned into dB: never below -80 dB.
constexpr double VOLUME_FLOOR = 0.0001;
// The rain loop is mixed well under the effects.
constexpr double RAIN_SCALE = 0.35;
constexpr double RAIN_OFF_AT = 0.01;

// A function-local static is built on first use, so a sink can be installed from another file's
// static initialiser without depending on initialisation order. The reference lets the install
// function assign to the same object.
TalvaneAudio::SfxSink& sfx_sink() {
    static TalvaneAudio::SfxSink sink;
    return sink;
}

TalvaneAudio::ScreenSfxSink& screen_sink() {
    static TalvaneAudio::ScreenSfxSink sink;
    return sink;
}

TalvaneAudio::VibrateSink& vibrate_sink() {
    static TalvaneAudio::VibrateSink sink;
    return sink;
}

// The pointer leads into the constant table, so it stays valid for the whole run.
const talvane_sound_table::Sound* find_sound(std::string_view name) {
    for (const auto& sound : talvane_sound_table::SOUNDS) {
        if (sound.name == name) return &sound;
    }
    return nullptr;
}

const talvane_sound_table::MusicTrack* find_track(std::string_view key) {
    for (const auto& track : talvane_sound_table::MUSIC) {
        if (track.key == key) return &track;
    }
    return nullptr;
}

// A volume read from the settings file: a whole or real number that is finite.
bool read_volume(const SettingsFile& file, const char* key, double current, double* out) {
    const auto kind = file.kind(AUDIO_SECTION, key);
    // An absent key counts as a success with the current value, so a file holding just one of the
    // two volumes still passes the pair check in load_settings().
    if (!kind) {
        *out = current;
        return true;
    }
    if (*kind != SettingsFile::Kind::real && *kind != SettingsFile::Kind::whole) return false;
    *out = file.get_real(AUDIO_SECTION, key, current);
    return std::isfinite(*out);
}

// Clamped to 0-1; a value that is not a number leaves the old one.
double clamp_volume(double value, double current) {
    // std::clamp lets NaN through, because both of its comparisons are false for it, so NaN has to
    // be caught first.
    if (std::isnan(value)) return current;
    return std::clamp(value, 0.0, 1.0);
}

}  // namespace

TalvaneAudio* TalvaneAudio::_instance = nullptr;

TalvaneAudio::TalvaneAudio(bool silent) : Node(NODE_NAME), _silent(silent) {
    // Fades and the release of finished voices go on while the world is paused.
    set_process_mode(ProcessMode::always);
}

TalvaneAudio::~TalvaneAudio() {
    // Another bank may have entered the tree since and taken the pointer; that registration must
    // survive this one's end.
    if (_instance == this) _instance = nullptr;
}

bool TalvaneAudio::silent_for(const Platform& platform, const UserOptions& options) {
    if (!platform.display) return true;
    return options.exact_argument("--test-mode") && !options.exact_argument("--test-audio");
}

std::unique_ptr<TalvaneAudio> TalvaneAudio::create(const Platform& platform, const UserOptions& options) {
    return std::make_unique<TalvaneAudio>(silent_for(platform, options));
}

// --- Static entry points ---

void TalvaneAudio::sfx_at(std::string_view name, Vec2 point, double gain) {
    if (_instance) _instance->play_at(name, point, gain);
    // A copy, so a sink that replaces itself while playing stays alive for the call.
    if (SfxSink sink = sfx_sink()) sink(name, point, gain);
}

void TalvaneAudio::sfx(std::string_view name, double gain) {
    if (_instance) _instance->play(name, gain);
    if (ScreenSfxSink sink = screen_sink()) sink(name, gain);
}

void TalvaneAudio::vibrate(int milliseconds) {
    if (_instance && !_instance->_vibration) return;
    if (_instance) _instance->buzz(milliseconds);
    if (VibrateSink sink = vibrate_sink()) sink(milliseconds);
}

void TalvaneAudio::install_sfx_sink(SfxSink sink) { sfx_sink() = std::move(sink); }
void TalvaneAudio::install_screen_sfx_sink(ScreenSfxSink sink) { screen_sink() = std::move(sink); }
void TalvaneAudio::install_vibrate_sink(VibrateSink sink) { vibrate_sink() = std::move(sink); }

// --- Tree ---

void TalvaneAudio::_enter_tree() {
    _instance = this;
    if (Mixer* m = mixer()) {
        // The has_bus() checks keep a bank that enters the tree again, or follows another on the
        // same mixer, from adding a bus twice.
        if (!m->has_bus(Mixer::MUSIC_BUS)) m->add_bus(Mixer::MUSIC_BUS);
        if (!m->has_bus(Mixer::EFFECTS_BUS)) m->add_bus(Mixer::EFFECTS_BUS);
    }
    load_settings();
}

void TalvaneAudio::_exit_tree() {
    // This needs the node to count as inside the tree still, since mixer() returns null outside it
    // and nothing would be stopped.
    stop_everything();
    if (_instance == this) _instance = nullptr;
}

void TalvaneAudio::_process(double delta) {
    if (Mixer* m = mixer()) m->update(delta);
}

Mixer* TalvaneAudio::mixer() const {
    if (_silent || !is_inside_tree()) return nullptr;
    return tree()->services().mixer;
}

void TalvaneAudio::stop_everything() {
    Mixer* m = mixer();
    if (!m) return;
    for (VoiceId v : _pool) m->stop(v);
    for (VoiceId v : _music) m->stop(v);
    for (VoiceId v : _positioned) m->stop(v);
    m->stop(_rain);
    _positioned.clear();
}

// --- Effects ---

std::string TalvaneAudio::pick(std::string_view name, double* gain_db) {
    const talvane_sound_table::Sound* sound = find_sound(name);
    if (!sound) return {};
    const int64_t now = Clock::current().ticks_msec();
    // try_emplace stores the time only for a name not seen before. A refused request leaves the
    // stored time alone, so steady rapid requests still sound at intervals: after a play at 1000
    // ms, one at 1030 is refused and one at 1050 passes, 50 ms after the last accepted one. Both
    // kinds of play share this map, so a positioned effect also holds back a screen-wide one of
    // the same name.
    auto [it, fresh] = _last_played.try_emplace(std::string(name), now);
    if (!fresh) {
        if (now - it->second < REPEAT_GUARD_MSEC) return {};
        it->second = now;
    }
    if (sound->variant_count <= 0) return {};
    const auto index = static_cast<size_t>(_rng.randi_range(0, sound->variant_count - 1));
    *gain_db = sound->gain_db;
    return std::string(talvane_sound_table::SOUND_FOLDER) + std::string(sound->variants[index]) + ".ogg";
}

void TalvaneAudio::play(std::string_view name, double gain) {
    double gain_db = 0.0;
    // pick() runs before the mixer check, so a silent bank also updates the repeat guard and draws
    // a variant.
    const std::string path = pick(name, &gain_db);
    Mixer* m = mixer();
    if (path.empty() || !m) return;
    std::string error;
    auto buffer = _sounds.load(path, &error);
    if (!buffer) {
        logging::warning("sound bank: " + error);
        return;
    }
    // Slot 0 is the fallback when no player is free, so with all ten busy it is the one reused,
    // however recently it started.
    size_t slot = 0;
    for (size_t i = 0; i < _pool.size(); ++i) {
        if (!m->is_playing(_pool[i])) {
            slot = i;
            break;
        }
    }
    // Ten at once at most: the eleventh cuts the first player short.
    m->stop(_pool[slot]);
    PlayOptions options;
    options.bus = Mixer::EFFECTS_BUS;
    // Both terms are in dB and therefore add: "step_grass" at -15 with a gain of 3 plays at -12.
    options.volume_db = gain_db + gain;
    options.pitch = _rng.randf_range(0.94, 1.06);
    _pool[slot] = m->play(std::move(buffer), options, &error);
    if (!_pool[slot].valid()) logging::warning("sound bank: " + error);
}

void TalvaneAudio::play_at(std::string_view name, Vec2 point, double gain) {
    double gain_db = 0.0;
    const std::string path = pick(name, &gain_db);
    Mixer* m = mixer();
    if (path.empty() || !m) return;
    std::string error;
    auto buffer = _sounds.load(path, &error);
    if (!buffer) {
        logging::warning("sound bank: " + error);
        return;
    }
    // Finished voices are dropped here, before a new one is added, which keeps the list from
    // growing with each effect played.
    std::erase_if(_positioned, [m](VoiceId v) { return !m->is_playing(v); });
    PlayOptions options;
    options.bus = Mixer::EFFECTS_BUS;
    options.volume_db = gain_db + gain;
    options.pitch = _rng.randf_range(0.93, 1.07);
    options.position = point;
    options.max_distance = HEARING_RANGE;
    options.attenuation = ATTENUATION;
    // The mixer frees the voice when the sound ends; the bank keeps its id
    // only to stop it when the bank leaves.
    const VoiceId voice = m->play(std::move(buffer), options, &error);
    if (voice.valid()) {
        _positioned.push_back(voice);
    } else {
        logging::warning("sound bank: " + error);
    }
}

// --- Music and rain ---

void TalvaneAudio::play_music(std::string_view key) {
    if (key == _current_track) return;
    const talvane_sound_table::MusicTrack* track = find_track(key);
    if (!track) return;
    _current_track = std::string(key);
    // The old voice is copied before the index flips. With player 0 active, old is _music[0], the
    // index becomes 1 and fresh refers to _music[1]; as a reference, it writes the new id straight
    // into the array.
    const VoiceId old = _music[static_cast<size_t>(_active_music)];
    _active_music = 1 - _active_music;
    VoiceId& fresh = _music[static_cast<size_t>(_active_music)];
    Mixer* m = mixer();
    if (!m) return;
    // A change within a fade of the last one: the track still fading out on
    // this player goes at once, so only the new one and the one it replaces
    // are ever heard.
    m->stop(fresh);
    // Cleared at once, so that a stream that fails to open does not leave the stopped voice's id
    // in this slot.
    fresh = {};
    std::string error;
    auto stream = MusicStream::open(track->path, true, &error);
    if (!stream) {
        logging::warning("sound bank: " + error);
    } else {
        PlayOptions options;
        options.bus = Mixer::MUSIC_BUS;
        options.volume_db = MUSIC_START_DB;
        fresh = m->play_stream(std::move(stream), options, &error);
        if (fresh.valid()) {
            m->fade(fresh, 0.0, talvane_sound_table::FADE);
        } else {
            logging::warning("sound bank: " + error);
        }
    }
    // Outside the branch above on purpose of order: the old track fades out even when the new one
    // could not start, and the check skips the first track, which replaces nothing.
    if (m->is_playing(old)) m->fade(old, MUSIC_OUT_DB, talvane_sound_table::FADE, true);
}

void TalvaneAudio::set_rain(double level) {
    Mixer* m = mixer();
    if (!m) return;
    if (!(level > RAIN_OFF_AT)) {  // NaN stops it too
        m->stop(_rain);
        _rain = {};
        return;
    }
    level = std::min(level, 1.0);
    // The loop is opened only when it is not already sounding; later calls just change its volume,
    // so a change in the weather does not restart it.
    if (!m->is_playing(_rain)) {
        std::string error;
        auto stream = MusicStream::open(talvane_sound_table::RAIN, true, &error);
        if (!stream) {
            logging::warning("sound bank: " + error);
            return;
        }
        PlayOptions options;
        options.bus = Mixer::EFFECTS_BUS;
        options.volume_db = -80.0;
        _rain = m->play_stream(std::move(stream), options, &error);
        if (!_rain.valid()) {
            logging::warning("sound bank: " + error);
            return;
        }
    }
    // The level is above 0.01 here, so the logarithm is finite. Level 1 gives 20 * log10(0.35),
    // about -9.1 dB, and level 0.5 about -15.1 dB.
    m->set_volume_db(_rain, 20.0 * std::log10(RAIN_SCALE * level));
}

// --- Volumes, vibration and the settings file ---

void TalvaneAudio::apply_volumes() {
    Mixer* m = mixer();
    if (!m) return;
    // Linear volume to dB: 0.6 becomes about -4.4 dB. Zero has no finite logarithm, so it is
    // raised to 0.0001, which gives -80 dB, and the mute then silences the bus entirely.
    const auto apply = [m](const char* bus, double v) {
        m->set_bus_volume_db(bus, 20.0 * std::log10(std::max(v, VOLUME_FLOOR)));
        m->set_bus_mute(bus, v <= MUTE_AT);
    };
    apply(Mixer::MUSIC_BUS, _music_volume);
    apply(Mixer::EFFECTS_BUS, _sfx_volume);
}

void TalvaneAudio::set_volumes(double music, double effects, bool persist) {
    _music_volume = clamp_volume(music, _music_volume);
    _sfx_volume = clamp_volume(effects, _sfx_volume);
    apply_volumes();
    if (!persist) return;
    // The members are written rather than the arguments, so the file receives the clamped values.
    // The buses have already changed, so a failed save still leaves the new volumes in force.
    TalvaneSettingsStore::update("sound bank", [this](SettingsFile& file) {
        file.set_real(AUDIO_SECTION, MUSIC_KEY, _music_volume);
        file.set_real(AUDIO_SECTION, EFFECTS_KEY, _sfx_volume);
    });
}

void TalvaneAudio::set_vibration(bool enabled) {
    _vibration = enabled;
    TalvaneSettingsStore::update("sound bank", [enabled](SettingsFile& file) {
        file.set_bool(DEVICE_SECTION, VIBRATION_KEY, enabled);
    });
}

void TalvaneAudio::load_settings() {
    SettingsFile file;
    if (TalvaneSettingsStore::load(file)) {
        double music = 0.0, effects = 0.0;
        // Both or neither: a half-read pair would mix a stale volume with a new one.
        if (read_volume(file, MUSIC_KEY, _music_volume, &music) &&
            read_volume(file, EFFECTS_KEY, _sfx_volume, &effects)) {
            // read_volume() has refused NaN and infinities, so a plain clamp is enough for a
            // finite value out of range, such as 1.5, which becomes 1.
            _music_volume = std::clamp(music, 0.0, 1.0);
            _sfx_volume = std::clamp(effects, 0.0, 1.0);
        }
        // Unlike a missing volume, which keeps the current one, a missing switch reads as on.
        _vibration = file.get_bool(DEVICE_SECTION, VIBRATION_KEY, true);
    } else {
        logging::warning("sound bank: cannot read " + TalvaneSettingsStore::path() + "; keeping the current settings");
    }
    // Runs after a failed read too, so the buses take the bank's current volumes either way.
    apply_volumes();
}

void TalvaneAudio::buzz(int milliseconds) {
    // Both calls below go through tree(), so a detached bank must leave here.
    if (!is_inside_tree() || milliseconds <= 0) return;
    if (!tree()->platform().mobile) return;
    if (Vibrator* device = tree()->services().vibrator) device->vibrate(milliseconds, VIBRATION_AMPLITUDE);
}
