#include "audio/talvane_audio.h"

#include <utility>

namespace {

TalvaneAudio::SfxSink& sfx_sink() {
    static TalvaneAudio::SfxSink sink;
    return sink;
}

}  // namespace

void TalvaneAudio::sfx_at(std::string_view name, Vec2 point, double gain) {
    // A copy, so a sink that replaces itself while playing stays alive for the call.
    if (SfxSink sink = sfx_sink()) sink(name, point, gain);
}

void TalvaneAudio::install_sfx_sink(SfxSink sink) { sfx_sink() = std::move(sink); }
