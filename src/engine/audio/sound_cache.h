#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/sound_buffer.h"

// Sound effects decoded once and kept by game path: every later play of the
// same path shares the first decode. Files come through the game data mounts.
// A failed load is not remembered, so a file fixed by a later package loads.
class SoundCache {
public:
    // Effects are short; a file longer than this is refused.
    static constexpr double MAX_EFFECT_SECONDS = 60.0;

    // The decoded sound, or null with the reason in `error`.
    std::shared_ptr<const SoundBuffer> load(std::string_view game_path, std::string* error = nullptr);
    // Decodes bytes under a name of the caller's choice (sounds built at run time).
    std::shared_ptr<const SoundBuffer> load_bytes(std::string_view name, std::string bytes, std::string* error = nullptr);

    bool contains(std::string_view game_path) const;
    size_t size() const { return _sounds.size(); }
    // Drops every entry (after mounting a package); playing voices keep theirs.
    void clear() { _sounds.clear(); }

private:
    std::unordered_map<std::string, std::shared_ptr<const SoundBuffer>> _sounds;
};
