#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/music_stream.h"
#include "engine/audio/sound_buffer.h"
#include "engine/audio/voice_id.h"
#include "engine/audio/volume_ramp.h"
#include "engine/core/vec2.h"

// How one sound is to be played.
struct PlayOptions {
    std::string bus = "Master";
    double volume_db = 0.0;
    // Playback speed: 2 plays an octave up in half the time.
    double pitch = 1.0;
    // Whole sounds only; a stream's looping is chosen when it is opened.
    bool loop = false;
    // Set: the voice is heard from the listener, quieter with distance
    // (audio::distance_gain) and silent from `max_distance` on.
    std::optional<Vec2> position{};
    double max_distance = 2000.0;
    double attenuation = 1.0;
};

// The game's sound mixer: buses with levels in dB, a fixed pool of voices
// playing decoded sounds or streamed music, positional voices heard from a
// listener point, per-voice level and pitch, and level fades.
//
// Threads. Every public function belongs to the game thread. The backend's
// audio thread calls only render(). What render reads lives in `_mix` and
// `_bus_gain`; the game thread changes it only under the backend's lock, and
// both arrays are sized once at construction, so they never move. Render
// never allocates or frees: a sound that runs out is only marked finished,
// and the game thread releases it at the next update or play. Music is
// decoded on the game thread, outside the lock, in update().
//
// Time. Fades advance only in update(delta), on the time the game hands
// over. The game drives it from a node that keeps processing while the world
// is paused, so fades finish during a pause.
class Mixer final : public AudioSource {
public:
    static constexpr const char* MASTER_BUS = "Master";
    static constexpr const char* MUSIC_BUS = "Musique";
    static constexpr const char* EFFECTS_BUS = "Effets";
    static constexpr int DEFAULT_VOICES = 48;
    static constexpr int MAX_BUSES = 16;
    static constexpr double MAX_PITCH = 16.0;
    // Level changes glide over this many output frames rather than click.
    static constexpr int GAIN_GLIDE_FRAMES = 128;

    // Starts with the buses Master, "Musique" and "Effets" (both sending to
    // Master) at 0 dB, and attaches itself to `backend`, which must outlive it.
    explicit Mixer(AudioBackend& backend, int voices = DEFAULT_VOICES);
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int sample_rate() const { return _sample_rate; }

    // A new bus sending to `send_to`. False when the name is taken or empty,
    // the target is unknown, or there are MAX_BUSES already.
    bool add_bus(std::string name, std::string_view send_to = MASTER_BUS);
    bool has_bus(std::string_view name) const { return find_bus(name) >= 0; }
    // False for an unknown bus or a NaN level.
    bool set_bus_volume_db(std::string_view bus, double db);
    std::optional<double> bus_volume_db(std::string_view bus) const;
    bool set_bus_mute(std::string_view bus, bool muted);
    std::optional<bool> bus_muted(std::string_view bus) const;

    // Starts a sound on a free voice, or else on the voice of the oldest
    // sound that does not loop (the oldest of all when every voice loops),
    // which is stolen. An invalid id, with the reason in `error`, for a null
    // or malformed sound, an unknown bus or options out of range.
    VoiceId play(std::shared_ptr<const SoundBuffer> sound, const PlayOptions& options = {},
                 std::string* error = nullptr);
    // The same for streamed music; the voice owns the stream from here on.
    VoiceId play_stream(std::unique_ptr<MusicStream> stream, const PlayOptions& options = {},
                        std::string* error = nullptr);

    // Every call on a voice is false (or empty) when the id no longer names
    // a playing sound.
    bool stop(VoiceId voice);
    void stop_all();
    bool is_playing(VoiceId voice) const;
    // Sets the level at once and cancels a fade.
    bool set_volume_db(VoiceId voice, double db);
    std::optional<double> volume_db(VoiceId voice) const;
    bool set_pitch(VoiceId voice, double pitch);
    std::optional<double> pitch(VoiceId voice) const;
    bool set_position(VoiceId voice, Vec2 position);
    // Moves the level from where it is now to `to_db` over `seconds` of
    // update time, replacing a fade in progress; with `stop_at_end` the
    // voice stops when it gets there.
    bool fade(VoiceId voice, double to_db, double seconds, bool stop_at_end = false);
    bool is_fading(VoiceId voice) const;
    // The stream a voice plays, for looking at (null for a whole sound).
    const MusicStream* stream(VoiceId voice) const;
    int playing_count() const;
    int voice_capacity() const { return static_cast<int>(_control.size()); }

    // Where positional voices are heard from (the camera's centre).
    void set_listener(Vec2 point);
    Vec2 listener() const { return _listener; }

    // Once per frame on the game thread: releases voices that finished,
    // advances fades by `delta` seconds, and decodes music ahead.
    void update(double delta);

    // Audio thread, under the backend's lock.
    void render(float* out, int frames) override;

private:
    struct Bus {
        std::string name;
        double volume_db = 0.0;
        bool muted = false;
        int send = -1;  // index of the bus it feeds; -1 for Master
    };
    // Game thread only.
    struct VoiceControl {
        uint32_t generation = 0;
        bool in_use = false;
        uint64_t order = 0;  // start order, for stealing the oldest
        std::shared_ptr<const SoundBuffer> sound;
        std::unique_ptr<MusicStream> stream;
        std::string source;
        int bus = 0;
        int source_rate = 0;
        bool loop = false;
        double volume_db = 0.0;
        double pitch = 1.0;
        std::optional<Vec2> position{};
        double max_distance = 0.0;
        double attenuation = 1.0;
        std::optional<VolumeRamp> ramp;
        bool stop_at_ramp_end = false;
    };
    // Shared with render: changed by the game thread under the lock.
    struct VoiceMix {
        bool active = false;
        bool finished = false;  // set by render when the sound ran out
        const SoundBuffer* sound = nullptr;
        MusicStream* stream = nullptr;
        bool loop = false;
        int bus = 0;
        double step = 1.0;  // source frames per output frame
        float gain = 1.0f;  // level x distance, without the buses
        // Render's own state.
        int64_t cursor = 0;
        double frac = 0.0;
        float current[2] = {0.0f, 0.0f};
        float next[2] = {0.0f, 0.0f};
        bool source_done = false;
        float applied = 0.0f;
        float glide_target = 0.0f;
        float glide_step = 0.0f;
    };
    enum class Pull { frame, end, wait };

    int find_bus(std::string_view name) const;
    void refresh_bus_gains();  // under the lock
    std::string check_options(const PlayOptions& options, int* bus) const;
    int take_slot();
    VoiceId start(int slot, const PlayOptions& options, int bus, int source_rate, std::string source);
    void stop_slot(int slot, VoiceEvent::Kind why);
    void reclaim_finished();
    void push_gains();
    void feed_streams();
    VoiceControl* live(VoiceId voice);
    const VoiceControl* live(VoiceId voice) const;
    float voice_gain(const VoiceControl& c) const;
    double step_for(const VoiceControl& c) const;
    void send_event(VoiceEvent::Kind kind, int slot);
    static Pull pull(VoiceMix& v, float* frame);

    AudioBackend& _backend;
    int _sample_rate;
    std::vector<Bus> _buses;
    std::array<float, MAX_BUSES> _bus_gain{};  // read by render
    std::vector<VoiceControl> _control;
    std::vector<VoiceMix> _mix;  // read by render
    uint64_t _next_order = 1;
    Vec2 _listener;
    std::vector<size_t> _feed_frames;  // scratch for feed_streams
    std::vector<int> _reclaim;         // scratch for reclaim_finished
};
