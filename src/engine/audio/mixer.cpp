/*
 * Turns playing sounds into one stereo output through paired slots: a VoiceControl holds what the
 * game asked for, and the VoiceMix at the same index holds what render needs. play and play_stream
 * check their input, take a slot and let start fill the pair; render then pulls source frames,
 * resamples them and adds them up. Later setting changes go to the control record first and reach
 * the mix as a new gain or step under the lock. When a sound runs out, render only raises a flag,
 * and reclaim_finished later frees the slot on the game thread.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/audio/audio_math.h"

namespace {

void set_error(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

// At least one voice is made, so take_slot has a slot to return even when asked for none. The
// 44100 fallback keeps the divisor in step_for above zero.
Mixer::Mixer(AudioBackend& backend, int voices)
    : _backend(backend),
      _sample_rate(backend.sample_rate() > 0 ? backend.sample_rate() : 44100),
      _control(static_cast<size_t>(std::max(voices, 1))),
      _mix(_control.size()) {
    _feed_frames.resize(_control.size());
    _reclaim.reserve(_control.size());
    _buses.push_back({MASTER_BUS, 0.0, false, -1});
    _buses.push_back({MUSIC_BUS, 0.0, false, 0});
    _buses.push_back({EFFECTS_BUS, 0.0, false, 0});
    refresh_bus_gains();  // not attached yet: no lock needed
    // Attaching comes last because render may run from this moment on and reads the voices and bus
    // gains set up above.
    _backend.attach(this);
}

Mixer::~Mixer() {
    // After this the audio thread no longer reaches us; the voices' sounds
    // and streams go with the members.
    _backend.attach(nullptr);
}

// ---- buses ----

int Mixer::find_bus(std::string_view name) const {
    for (size_t i = 0; i < _buses.size(); ++i) {
        if (_buses[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Flattens each bus's chain of sends into one factor, so render does a single lookup per voice.
// With "Musique" at -6 dB feeding Master at -6 dB, its entry is about 0.501 x 0.501 = 0.251. A
// mute anywhere along the chain makes the product 0.
void Mixer::refresh_bus_gains() {
    for (size_t i = 0; i < _buses.size(); ++i) {
        double gain = 1.0;
        // Sends only point at buses made earlier, so the walk always ends.
        for (int b = static_cast<int>(i); b >= 0; b = _buses[static_cast<size_t>(b)].send) {
            const Bus& bus = _buses[static_cast<size_t>(b)];
            gain *= bus.muted ? 0.0 : audio::db_to_gain(bus.volume_db);
        }
        _bus_gain[i] = static_cast<float>(gain);
    }
}

bool Mixer::add_bus(std::string name, std::string_view send_to) {
    int send = find_bus(send_to);
    // The size limit also protects `_bus_gain`, a fixed array that refresh_bus_gains indexes by
    // bus number. Because the target must already exist, a send points to a lower index and no
    // cycle can form.
    if (name.empty() || send < 0 || has_bus(name) || _buses.size() >= MAX_BUSES) return false;
    AudioLock lock(_backend);
    _buses.push_back({std::move(name), 0.0, false, send});
    refresh_bus_gains();
    return true;
}

bool Mixer::set_bus_volume_db(std::string_view bus, double db) {
    int b = find_bus(bus);
    // Only NaN is refused. Minus infinity is a valid level and gives a gain of 0.
    if (b < 0 || std::isnan(db)) return false;
    AudioLock lock(_backend);
    _buses[static_cast<size_t>(b)].volume_db = db;
    refresh_bus_gains();
    return true;
}

std::optional<double> Mixer::bus_volume_db(std::string_view bus) const {
    int b = find_bus(bus);
    if (b < 0) return std::nullopt;
    return _buses[static_cast<size_t>(b)].volume_db;
}

bool Mixer::set_bus_mute(std::string_view bus, bool muted) {
    int b = find_bus(bus);
    if (b < 0) return false;
    AudioLock lock(_backend);
    _buses[static_cast<size_t>(b)].muted = muted;
    refresh_bus_gains();
    return true;
}

std::optional<bool> Mixer::bus_muted(std::string_view bus) const {
    int b = find_bus(bus);
    if (b < 0) return std::nullopt;
    return _buses[static_cast<size_t>(b)].muted;
}

// ---- starting and stopping ----

std::string Mixer::check_options(const PlayOptions& o, int* bus) const {
    *bus = find_bus(o.bus);
    if (*bus < 0) return fmt::format("unknown bus \"{}\"", o.bus);
    if (std::isnan(o.volume_db)) return "volume is not a number";
    if (!std::isfinite(o.pitch) || o.pitch <= 0.0 || o.pitch > MAX_PITCH)
        return fmt::format("pitch {} outside (0, {}]", o.pitch, MAX_PITCH);
    // The distance settings matter only to positional voices, since voice_gain ignores them
    // otherwise, so bad values pass when no position is set. An attenuation of 0 is accepted and
    // means full level right up to `max_distance`.
    if (o.position) {
        if (!std::isfinite(o.position->x) || !std::isfinite(o.position->y)) return "position is not finite";
        if (!std::isfinite(o.max_distance) || o.max_distance <= 0.0) return "audible distance must be positive";
        if (!std::isfinite(o.attenuation) || o.attenuation < 0.0) return "attenuation must be zero or more";
    }
    return {};
}

VoiceId Mixer::play(std::shared_ptr<const SoundBuffer> sound, const PlayOptions& options, std::string* error) {
    if (!sound) {
        set_error(error, "no sound");
        return {};
    }
    // pull reads one or two samples per frame without further checks, so the sample count must be
    // a whole number of frames. A stereo sound with 5 samples would make it read past the end.
    if (sound->channels < 1 || sound->channels > 2 || sound->sample_rate <= 0 ||
        sound->samples.size() % static_cast<size_t>(sound->channels) != 0) {
        set_error(error, "malformed sound");
        return {};
    }
    int bus = 0;
    std::string why = check_options(options, &bus);
    if (!why.empty()) {
        set_error(error, why);
        return {};
    }
    // Taken only after every check has passed, because take_slot may steal a playing voice and a
    // refused call must not cost one.
    int slot = take_slot();
    VoiceControl& c = _control[static_cast<size_t>(slot)];
    c.sound = std::move(sound);
    c.loop = options.loop;
    return start(slot, options, bus, c.sound->sample_rate, c.sound->path);
}

VoiceId Mixer::play_stream(std::unique_ptr<MusicStream> stream, const PlayOptions& options, std::string* error) {
    if (!stream) {
        set_error(error, "no stream");
        return {};
    }
    int bus = 0;
    std::string why = check_options(options, &bus);
    if (!why.empty()) {
        set_error(error, why);
        return {};
    }
    // Fill the ring before the audio thread can see the stream, so the music
    // does not start on an empty buffer.
    stream->decode_ahead(stream->free_frames());
    stream->commit();
    int slot = take_slot();
    VoiceControl& c = _control[static_cast<size_t>(slot)];
    c.stream = std::move(stream);
    // Render leaves looping to the stream itself. The flag is copied here so that take_slot spares
    // looping music when it looks for a voice to steal.
    c.loop = c.stream->loops();
    return start(slot, options, bus, c.stream->sample_rate(), c.stream->path());
}

int Mixer::take_slot() {
    // Voices that ran out are freed first; otherwise a sound could be stolen while a finished one
    // still held its slot.
    reclaim_finished();
    int oldest = -1;
    int oldest_one_shot = -1;
    for (size_t i = 0; i < _control.size(); ++i) {
        const VoiceControl& c = _control[i];
        if (!c.in_use) return static_cast<int>(i);
        if (oldest < 0 || c.order < _control[static_cast<size_t>(oldest)].order) oldest = static_cast<int>(i);
        if (!c.loop && (oldest_one_shot < 0 || c.order < _control[static_cast<size_t>(oldest_one_shot)].order))
            oldest_one_shot = static_cast<int>(i);
    }
    // If voices started in the order 1 (looping), 2 (one-shot) and 3 (one-shot) fill the pool,
    // number 2 is stolen. Number 1 would go only if all three looped.
    int victim = oldest_one_shot >= 0 ? oldest_one_shot : oldest;
    stop_slot(victim, VoiceEvent::Kind::stolen);
    return victim;
}

// Expects a free slot whose sound or stream and loop flag the caller has already set. It fills in
// the rest, publishes the voice to render and returns its id.
VoiceId Mixer::start(int slot, const PlayOptions& o, int bus, int source_rate, std::string source) {
    VoiceControl& c = _control[static_cast<size_t>(slot)];
    c.in_use = true;
    // A new generation makes ids from the slot's earlier use stale: an id with generation 5 stops
    // matching once the slot restarts as 6. The wrap goes to 1, so 0 stays the mark of a slot that
    // was never started.
    c.generation = c.generation == std::numeric_limits<uint32_t>::max() ? 1 : c.generation + 1;
    c.order = _next_order++;
    c.source = std::move(source);
    c.bus = bus;
    c.source_rate = source_rate;
    c.volume_db = o.volume_db;
    c.pitch = o.pitch;
    c.position = o.position;
    c.max_distance = o.max_distance;
    c.attenuation = o.attenuation;
    c.ramp.reset();
    c.stop_at_ramp_end = false;
    {
        AudioLock lock(_backend);
        VoiceMix& v = _mix[static_cast<size_t>(slot)];
        // Clears the cursor, the interpolation frames and the finished flag left by the slot's
        // previous voice before the new pointers go in.
        v = VoiceMix{};
        v.sound = c.sound.get();
        v.stream = c.stream.get();
        v.loop = c.loop;
        v.bus = bus;
        v.step = step_for(c);
        v.gain = voice_gain(c);
        // A fresh voice starts at its level at once; only changes glide.
        v.applied = v.glide_target = v.gain * _bus_gain[static_cast<size_t>(bus)];
        v.frac = 2.0;  // render reads two frames before the first output
        v.active = true;
    }
    send_event(VoiceEvent::Kind::started, slot);
    return {static_cast<uint32_t>(slot), c.generation};
}

// Ends a voice in a fixed order: render loses its raw pointers under the lock, the event goes out
// while the control record still describes the voice, and only then are the sound and stream
// released. Releasing them first would leave render with dangling pointers. A free slot is left
// alone, so stop_all can call this for every index.
void Mixer::stop_slot(int slot, VoiceEvent::Kind why) {
    VoiceControl& c = _control[static_cast<size_t>(slot)];
    if (!c.in_use) return;
    {
        AudioLock lock(_backend);
        _mix[static_cast<size_t>(slot)] = VoiceMix{};
    }
    send_event(why, slot);
    c.in_use = false;
    // Released here, on the game thread, now that render cannot reach them.
    c.sound.reset();
    c.stream.reset();
    c.ramp.reset();
}

bool Mixer::stop(VoiceId voice) {
    if (!live(voice)) return false;
    stop_slot(static_cast<int>(voice.slot), VoiceEvent::Kind::stopped);
    return true;
}

void Mixer::stop_all() {
    for (size_t i = 0; i < _control.size(); ++i) stop_slot(static_cast<int>(i), VoiceEvent::Kind::stopped);
}

void Mixer::reclaim_finished() {
    std::vector<int>& done = _reclaim;
    done.clear();
    {
        AudioLock lock(_backend);
        for (size_t i = 0; i < _mix.size(); ++i) {
            if (_control[i].in_use && _mix[i].finished) done.push_back(static_cast<int>(i));
        }
    }
    // Done after the lock is released, because stop_slot takes it again and sends an event that
    // belongs outside it. Space for every slot was reserved at construction, so gathering the list
    // does not allocate under the lock.
    for (int slot : done) stop_slot(slot, VoiceEvent::Kind::finished);
}

void Mixer::send_event(VoiceEvent::Kind kind, int slot) {
    const VoiceControl& c = _control[static_cast<size_t>(slot)];
    VoiceEvent e;
    e.kind = kind;
    e.voice = {static_cast<uint32_t>(slot), c.generation};
    e.source = c.source;
    // Buses are only ever appended, so the index stored when the voice started still names the
    // same bus.
    e.bus = _buses[static_cast<size_t>(c.bus)].name;
    e.volume_db = c.volume_db;
    e.pitch = c.pitch;
    e.looping = c.loop;
    e.positional = c.position.has_value();
    if (c.position) e.position = *c.position;
    _backend.voice_event(e);
}

// ---- per-voice settings ----

Mixer::VoiceControl* Mixer::live(VoiceId voice) {
    // The cast is sound because this overload is called on a non-const mixer, whose slots are
    // themselves non-const.
    return const_cast<VoiceControl*>(static_cast<const Mixer*>(this)->live(voice));
}

const Mixer::VoiceControl* Mixer::live(VoiceId voice) const {
    if (!voice.valid() || voice.slot >= _control.size()) return nullptr;
    const VoiceControl& c = _control[voice.slot];
    // Both tests are needed: `in_use` rejects a voice that has ended, and the generation rejects
    // an id whose slot now plays something else.
    if (!c.in_use || c.generation != voice.generation) return nullptr;
    return &c;
}

bool Mixer::is_playing(VoiceId voice) const {
    if (!live(voice)) return false;
    AudioLock lock(_backend);
    // Between running out and being reclaimed a voice still has a live id, so the flag set by
    // render decides here.
    return !_mix[voice.slot].finished;
}

int Mixer::playing_count() const {
    int count = 0;
    AudioLock lock(_backend);
    for (size_t i = 0; i < _control.size(); ++i) {
        if (_control[i].in_use && !_mix[i].finished) ++count;
    }
    return count;
}

// Joins level and distance but leaves the buses out, since render multiplies those in. At -6 dB,
// 500 units away with a range of 2000 and attenuation 1, the result is about 0.501 x 0.75 = 0.376.
float Mixer::voice_gain(const VoiceControl& c) const {
    double gain = audio::db_to_gain(c.volume_db);
    if (c.position) gain *= audio::distance_gain(c.position->distance_to(_listener), c.max_distance, c.attenuation);
    return static_cast<float>(gain);
}

// Corrects for differing sample rates as well as pitch: a 22050 Hz sound at pitch 1 on a 44100 Hz
// output advances 0.5 source frames per output frame, and at pitch 2 exactly 1.
double Mixer::step_for(const VoiceControl& c) const {
    return c.pitch * static_cast<double>(c.source_rate) / static_cast<double>(_sample_rate);
}

bool Mixer::set_volume_db(VoiceId voice, double db) {
    VoiceControl* c = live(voice);
    if (!c || std::isnan(db)) return false;
    c->volume_db = db;
    // Without this, the next update would overwrite the new level with the fade's.
    c->ramp.reset();
    AudioLock lock(_backend);
    _mix[voice.slot].gain = voice_gain(*c);
    return true;
}

std::optional<double> Mixer::volume_db(VoiceId voice) const {
    const VoiceControl* c = live(voice);
    if (!c) return std::nullopt;
    return c->volume_db;
}

bool Mixer::set_pitch(VoiceId voice, double pitch) {
    VoiceControl* c = live(voice);
    if (!c || !std::isfinite(pitch) || pitch <= 0.0 || pitch > MAX_PITCH) return false;
    c->pitch = pitch;
    AudioLock lock(_backend);
    _mix[voice.slot].step = step_for(*c);
    return true;
}

std::optional<double> Mixer::pitch(VoiceId voice) const {
    const VoiceControl* c = live(voice);
    if (!c) return std::nullopt;
    return c->pitch;
}

bool Mixer::set_position(VoiceId voice, Vec2 position) {
    VoiceControl* c = live(voice);
    // A voice started without a position cannot gain one later, as its distance settings were
    // never checked.
    if (!c || !c->position || !std::isfinite(position.x) || !std::isfinite(position.y)) return false;
    c->position = position;
    AudioLock lock(_backend);
    _mix[voice.slot].gain = voice_gain(*c);
    return true;
}

bool Mixer::fade(VoiceId voice, double to_db, double seconds, bool stop_at_end) {
    VoiceControl* c = live(voice);
    if (!c || std::isnan(to_db) || std::isnan(seconds)) return false;
    // The ramp starts from the level last reached, so replacing a fade halfway does not jump.
    // Nothing is heard to change until update advances it.
    c->ramp = VolumeRamp(c->volume_db, to_db, seconds);
    c->stop_at_ramp_end = stop_at_end;
    return true;
}

bool Mixer::is_fading(VoiceId voice) const {
    const VoiceControl* c = live(voice);
    return c && c->ramp.has_value();
}

const MusicStream* Mixer::stream(VoiceId voice) const {
    const VoiceControl* c = live(voice);
    return c ? c->stream.get() : nullptr;
}

void Mixer::set_listener(Vec2 point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
    _listener = point;
    // Moving the listener changes the distance of every positional voice, so all gains are
    // recomputed.
    push_gains();
}

// ---- the frame's work ----

void Mixer::update(double delta) {
    reclaim_finished();
    // A bad time step counts as zero: fades hold still, but finished voices are still released and
    // music is still fed.
    if (!std::isfinite(delta) || delta < 0.0) delta = 0.0;
    for (size_t i = 0; i < _control.size(); ++i) {
        VoiceControl& c = _control[i];
        if (!c.in_use || !c.ramp) continue;
        c.volume_db = c.ramp->advance(delta);
        if (c.ramp->done()) {
            c.ramp.reset();
            if (c.stop_at_ramp_end) stop_slot(static_cast<int>(i), VoiceEvent::Kind::stopped);
        }
    }
    // Fades above change only the control records; this single pass hands all the new levels to
    // render under one lock.
    push_gains();
    feed_streams();
}

void Mixer::push_gains() {
    AudioLock lock(_backend);
    for (size_t i = 0; i < _control.size(); ++i) {
        if (_control[i].in_use) _mix[i].gain = voice_gain(_control[i]);
    }
}

void Mixer::feed_streams() {
    {
        AudioLock lock(_backend);
        for (size_t i = 0; i < _control.size(); ++i) {
            // Read under the lock because render pops frames from the same ring. Zero marks slots
            // without a stream or with a full ring, which the passes below skip.
            _feed_frames[i] = _control[i].in_use && _control[i].stream ? _control[i].stream->free_frames() : 0;
        }
    }
    // Decoding takes a while: the audio thread keeps playing meanwhile, as
    // only this thread ever adds to a ring and its free room can only grow.
    bool any = false;
    for (size_t i = 0; i < _control.size(); ++i) {
        if (_feed_frames[i] == 0) continue;
        _control[i].stream->decode_ahead(_feed_frames[i]);
        any = true;
    }
    if (!any) return;
    AudioLock lock(_backend);
    for (size_t i = 0; i < _control.size(); ++i) {
        if (_feed_frames[i] != 0) _control[i].stream->commit();
    }
}

// ---- audio thread ----

Mixer::Pull Mixer::pull(VoiceMix& v, float* frame) {
    if (v.stream) {
        if (v.stream->pop(frame)) return Pull::frame;
        return v.stream->ended() ? Pull::end : Pull::wait;
    }
    const SoundBuffer& s = *v.sound;
    const int64_t frames = s.frames();
    if (v.cursor >= frames) {
        if (!v.loop || frames == 0) return Pull::end;
        // Wrapping returns the first frame within the same call, so a loop gets no silent frame at
        // its seam.
        v.cursor = 0;
    }
    const size_t at = static_cast<size_t>(v.cursor) * static_cast<size_t>(s.channels);
    frame[0] = s.samples[at];
    frame[1] = s.channels == 2 ? s.samples[at + 1] : frame[0];
    ++v.cursor;
    return Pull::frame;
}

void Mixer::render(float* out, int frames) {
    if (!out || frames <= 0) return;
    // Voices are added into the buffer, so it must start at zero. It also means silence when no
    // voice plays.
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    for (VoiceMix& v : _mix) {
        if (!v.active || v.finished) continue;
        const float target = v.gain * _bus_gain[static_cast<size_t>(v.bus)];
        // The step is computed only when the target changes. Recomputing it for every block would
        // divide an ever smaller remainder and the glide would slow down instead of arriving.
        // Going from 1.0 to 0.5 takes 128 steps of -0.0039.
        if (target != v.glide_target) {
            v.glide_target = target;
            v.glide_step = (target - v.applied) / static_cast<float>(GAIN_GLIDE_FRAMES);
        }
        for (int i = 0; i < frames; ++i) {
            // Linear interpolation between the two source frames around the
            // read position; `frac` past 1 means frames must be read first.
            bool stalled = false;
            while (v.frac >= 1.0) {
                // Runs one source frame after the end was seen, once the last real frame has been
                // interpolated down to zero. An empty sound also ends here, before any output.
                if (v.source_done) {
                    v.finished = true;
                    break;
                }
                float frame[2];
                Pull got = pull(v, frame);
                if (got == Pull::wait) {  // the stream fell behind: silence until it catches up
                    stalled = true;
                    break;
                }
                // Shifts the pair along by one source frame. A fresh voice starts with `frac` at
                // 2, so this happens twice: the first frame ends up in `current`, the second in
                // `next`, and `frac` is 0.
                v.current[0] = v.next[0];
                v.current[1] = v.next[1];
                v.frac -= 1.0;
                if (got == Pull::frame) {
                    v.next[0] = frame[0];
                    v.next[1] = frame[1];
                } else {
                    v.next[0] = v.next[1] = 0.0f;
                    v.source_done = true;
                }
            }
            // A stalled voice leaves the rest of the block untouched and keeps its `frac`, so the
            // next render resumes at the same point without skipping any music.
            if (v.finished || stalled) break;
            if (v.applied != v.glide_target) {
                v.applied += v.glide_step;
                // Rounding may keep the sum from hitting the target exactly, so arrival is tested
                // by crossing it and the value is then snapped into place.
                bool passed = v.glide_step > 0.0f ? v.applied >= v.glide_target : v.applied <= v.glide_target;
                if (passed || v.glide_step == 0.0f) v.applied = v.glide_target;
            }
            const float t = static_cast<float>(v.frac);
            out[2 * i] += (v.current[0] + (v.next[0] - v.current[0]) * t) * v.applied;
            out[2 * i + 1] += (v.current[1] + (v.next[1] - v.current[1]) * t) * v.applied;
            v.frac += v.step;
        }
    }
    // Limits the sum only after all voices are in: two samples of 0.8 add up to 1.6 and leave as
    // 1.0.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}
