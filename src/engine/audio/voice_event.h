#pragma once

#include <string>

#include "engine/audio/voice_id.h"
#include "engine/core/vec2.h"

// What the mixer tells its backend about voices, on the game thread. Only
// the recording backend keeps these; tests read them to see what played.
struct VoiceEvent {
    enum class Kind { started, finished, stopped, stolen };

    Kind kind = Kind::started;
    VoiceId voice;
    std::string source;  // the sound's game path (empty for made-up sounds)
    std::string bus;
    double volume_db = 0.0;
    double pitch = 1.0;
    bool looping = false;
    bool positional = false;
    Vec2 position;
};
