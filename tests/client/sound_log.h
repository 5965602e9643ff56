#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "audio/talvane_audio.h"

// Every screen-wide effect asked of the sound bank while it lives, by name,
// bank or no bank.
class SoundLog {
public:
    SoundLog() {
        TalvaneAudio::install_screen_sfx_sink([this](std::string_view name, double) { names.emplace_back(name); });
    }
    ~SoundLog() { TalvaneAudio::install_screen_sfx_sink({}); }
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;

    std::vector<std::string> names;
};
