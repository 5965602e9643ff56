/*
 * Turns a game path or a block of bytes into a decoded sound and keeps it in one map keyed by
 * name. A load by path reads the file, then hands its bytes to the decoding step, which checks the
 * length and stores the result. A failure stores nothing and returns null.
 */
#include "engine/audio/sound_cache.h"

#include "engine/audio/ogg_decoder.h"
#include "engine/vfs/game_data.h"

std::shared_ptr<const SoundBuffer> SoundCache::load(std::string_view game_path, std::string* error) {
    auto found = _sounds.find(std::string(game_path));
    if (found != _sounds.end()) return found->second;
    std::string read_error;
    auto bytes = GameData::read(game_path, &read_error);
    if (!bytes) {
        if (error) *error = std::string(game_path) + ": " + read_error;
        return nullptr;
    }
    return load_bytes(game_path, std::move(*bytes), error);
}

std::shared_ptr<const SoundBuffer> SoundCache::load_bytes(std::string_view name, std::string bytes, std::string* error) {
    // A name already held wins: the new bytes are dropped undecoded.
    auto found = _sounds.find(std::string(name));
    if (found != _sounds.end()) return found->second;
    std::string decode_error;
    // The longest effect at the highest rate a file may have.
    const auto max_frames = static_cast<int64_t>(MAX_EFFECT_SECONDS * OggDecoder::MAX_SAMPLE_RATE);
    auto decoded = OggDecoder::decode_all(std::move(bytes), max_frames, &decode_error);
    if (!decoded) {
        if (error) *error = std::string(name) + ": " + decode_error;
        return nullptr;
    }
    // The frame cap assumes the highest rate, so a file at half that rate could run 120 seconds
    // within it; this check uses the real rate.
    if (decoded->seconds() > MAX_EFFECT_SECONDS) {
        if (error) *error = std::string(name) + ": sound longer than an effect may be";
        return nullptr;
    }
    decoded->path = std::string(name);
    auto shared = std::make_shared<const SoundBuffer>(std::move(*decoded));
    _sounds.emplace(std::string(name), shared);
    return shared;
}

bool SoundCache::contains(std::string_view game_path) const {
    return _sounds.count(std::string(game_path)) != 0;
}
